/*
 * Two plain lookups on type codes, meant to be chained: the driver's code is folded first, and
 * odbcReadFor picks the way to fetch from the result.
 */
#include <Velmora/platform/odbc_types.h>

namespace velmora::platform {

std::int16_t foldOdbcType(std::int16_t driverType) {
    switch (driverType) {
        case 91: return 9;
        case 92: return 10;
        case 93: return 11;
        case -8: return 1;
        case -9: return 12;
        case -10: return -1;
        default: return driverType;
    }
}

OdbcRead odbcReadFor(std::int16_t foldedType) {
    switch (foldedType) {
        case -7: return OdbcRead::Bit;
        case -6:
        case 5:
        case 4:
        case -5: return OdbcRead::Integer;
        case 6:
        case 7:
        case 8: return OdbcRead::Floating;
        case -2:
        case -3:
        case -4: return OdbcRead::Binary;
        // Character, date and time codes end here along with unknown ones: 93 folds to 11, which
        // has no case above and is read as text.
        default: return OdbcRead::Text;
    }
}

}  // namespace velmora::platform
