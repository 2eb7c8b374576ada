#pragma once
// The values layout and drawing need from the print state: the paper, the three fonts, the text
// colour and the page count. Built from the record in one place (pageFormat), so that layout and
// painter depend on these few values and not on the whole record.
#include <Velmora/velmora_core_export.h>

#include <QString>

#include <cstdint>

namespace velmora::core {
struct 打印专用;
}  // namespace velmora::core

namespace velmora::core {

struct FontFace {
    QString name;
    std::int16_t size = 0;
    bool bold = false;
    bool underline = false;
};

struct Paper {
    std::int32_t width = 0;   // twips, includes the left margin once one is set
    std::int32_t height = 0;  // twips
    std::int32_t left = 0;    // left margin, twips
    bool fanfold = false;     // continuous fanfold paper
};

struct PageFormat {
    Paper paper;
    FontFace title;  // bold and underline as set
    FontFace date;   // bold as set, never underlined
    FontFace body;   // plain
    std::uint32_t textColour = 0;  // 0x00BBGGRR
    std::int16_t pages = 0;        // page count of the latest layout that fitted
};

VELMORA_CORE_EXPORT PageFormat pageFormat(const 打印专用& state);

}  // namespace velmora::core
