// Style 0 (不分页) is one continuous run: however many rows the table has, every one reaches the
// paper, the run going on to new pages as the paper fills, to a PDF file and to a CUPS queue
// alike. Rows are recognised by their sequence numbers, read back from the printed PDF.
#include "support/cups_server.h"
#include "support/pdf_readback.h"
#include "support/rule_gaps.h"
#include "support/sqlite_fixture.h"
#include "support/velmora_print_runner.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

// The sequence numbers of the printed rows ("┃  12│..."), in the order they were printed.
std::vector<int> printedRowNumbers(const QString& pdf) {
    static const QRegularExpression row(QStringLiteral("^┃\\s*(\\d+)│"), QRegularExpression::MultilineOption);
    std::vector<int> numbers;
    for (auto it = row.globalMatch(pdfText(pdf)); it.hasNext();) numbers.push_back(it.next().captured(1).toInt());
    return numbers;
}

std::vector<int> oneTo(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

TEST(Style0EveryRow, SampleTableReachesThePdfWholeWithJoinedRules) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("sample.pdf");
    const PrintRun run = runVelmoraPrint({"--sqlite", VELMORA_BINARY_DIR "/examples/sample.db", "--sql",
                                          "SELECT * FROM 商品销售", "--style", "0", "--seq", "--pdf", pdf});
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(printedRowNumbers(pdf), oneTo(360));
    const int pages = pdfPages(pdf);
    ASSERT_GT(pages, 2);
    // Only the final footer: style 0 counts as one page.
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(QStringLiteral("共1页 第1页")), 1);
    EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("共1页 第1页"))) << text.right(200).toStdString();
    for (int page : {1, (pages + 1) / 2, pages}) {
        const RuleGaps gaps = ruleGaps(pdf, page);
        EXPECT_TRUE(gaps.joined()) << "page " << page << " of " << pages << ": " << gaps;
    }
}

TEST(Style0EveryRow, ThousandRowsReachTheCupsQueue) {
    CupsServer& cups = CupsServer::instance();
    VELMORA_REQUIRE_CUPS(cups);
    const QString queue = QStringLiteral("velmora_style0");
    cups.addFileQueue(queue);
    SqliteFixture db(
        "CREATE TABLE t(名称 VARCHAR(8), 数量 INTEGER);"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000)"
        "  INSERT INTO t SELECT '行' || i, i * 7 FROM c;");
    const PrintRun run =
        runVelmoraPrint({"--sqlite", db.path(), "--sql", "SELECT * FROM t", "--style", "0", "--seq", "--printer", queue});
    ASSERT_EQ(run.exitCode, 0) << run;
    ASSERT_TRUE(cups.waitForJobs(queue, 1)) << cups.logTail().toStdString();
    const QStringList documents = cups.jobDocuments(queue);
    ASSERT_EQ(documents.size(), 1);
    const std::vector<int> rows = printedRowNumbers(documents.front());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), 1000);
    EXPECT_EQ(rows, oneTo(1000));
    EXPECT_GT(pdfPages(documents.front()), 10);
}

}  // namespace
}  // namespace velmora::testing
