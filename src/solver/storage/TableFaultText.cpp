/*
 * Gives a table file fault a short Russian phrase, in lower case and without a full stop.
 */
#include "storage/TableFaultText.h"

namespace qx::solver {

std::string TableFaultText(TableFileFault fault) {
    switch (fault) {
    case TableFileFault::Truncated:
        return "файл обрезан";
    case TableFileFault::Foreign:
        return "это не файл таблицы qx-solve";
    case TableFileFault::OtherVersion:
        return "другая версия формата";
    case TableFileFault::OtherContents:
        return "таблица для другой доски или других фишек";
    case TableFileFault::Oversized:
        return "лишние байты после таблицы";
    case TableFileFault::Damaged:
        return "не сходится контрольная сумма";
    // Listed instead of a default, so a compiler that warns about unhandled enumerators can point
    // out a new one.
    case TableFileFault::None:
        break;
    }
    return {};
}

} // namespace qx::solver
