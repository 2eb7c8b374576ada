// The process-wide printer: a QtPrinter made on first use unless a test installed its own. It is
// destroyed while the application still runs, so a PDF output file is complete when the program
// ends normally.
#include <Velmora/output/printer.h>

#include <Velmora/output/cups_queues.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/output/text_mode_printer.h>

#include <QCoreApplication>

namespace velmora::output {
namespace {
std::unique_ptr<Printer>& printerSlot() {
    static std::unique_ptr<Printer> p;
    return p;
}
void releasePrinter() { printerSlot().reset(); }
void watchShutdown() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    qAddPostRoutine(releasePrinter);
}
}  // namespace

Printer& printer() {
    watchShutdown();
    if (!printerSlot()) printerSlot() = makeDevice({});
    return *printerSlot();
}

std::unique_ptr<Printer> setPrinter(std::unique_ptr<Printer> replacement) {
    watchShutdown();
    auto previous = std::move(printerSlot());
    printerSlot() = std::move(replacement);
    return previous;
}

namespace {
PrinterFactory& factorySlot() {
    static PrinterFactory factory;
    return factory;
}
}  // namespace

std::shared_ptr<Printer> newPrinter() {
    if (const PrinterFactory& factory = factorySlot()) return factory();
    return makeDevice({});
}

std::unique_ptr<Printer> makeDevice(const DeviceChoice& choice) {
    if (!choice.textMode) return std::make_unique<QtPrinter>();
    auto text = std::make_unique<TextModePrinter>();
    text->setCarriage(choice.carriage);
    text->setCharset(choice.charset);
    return text;
}

std::shared_ptr<Printer> chooseDevice(const DeviceChoice& choice) {
    if (!choice.textMode) return newPrinter();
    return makeDevice(choice);
}

PrinterFactory setPrinterFactory(PrinterFactory factory) {
    PrinterFactory previous = std::move(factorySlot());
    factorySlot() = std::move(factory);
    return previous;
}

QStringList printerNames() { return cupsQueueNames(); }
}  // namespace velmora::output
