/*
 * Turns one result row of a machine statement into a record. Each column arrives as a C string or
 * a null pointer, and the helpers map a null pointer to 0 or to empty. Integers go through
 * parseInt, 8-bit texts are kept as raw bytes, and the user and nation names are decoded and
 * stripped of their padding.
 */
#include "core/comm/MacShipRecord.h"

#include "core/platform/Numbers.h"

#include <string_view>

namespace talvero {

namespace {

QByteArray bytes(const char* column)
{
    return column ? QByteArray(column) : QByteArray();
}

// Names are padded in the database; blanks and control characters at the end
// are not part of them.
QString withoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    // Every character up to and including the space (0x20) counts as a blank, so "ACME \t" becomes
    // "ACME", and a name of blanks only ends up empty.
    while (end > 0 && text.at(end - 1).unicode() <= 0x20)
        --end;
    text.truncate(end);
    return text;
}

} // namespace

std::int32_t machineRowInteger(const char* column)
{
    if (!column)
        return 0;
    return parseInt(std::string_view(column)).value_or(0);
}

QString machineRowText(const char* column)
{
    return column ? QString::fromLocal8Bit(column) : QString();
}

qev_struct::_mac_ship_record_information machineRecordFromRow(const char* const* row, std::int32_t recordKind)
{
    qev_struct::_mac_ship_record_information r;
    r.machine_type = machineRowInteger(row[0]);
    r.order_no = machineRowText(row[1]);
    r.product_no = machineRowText(row[2]);
    r.machine_code = bytes(row[3]);
    r.machine_no = machineRowInteger(row[4]);
    // For a piler, columns 5 to 7 are not read and keep their defaults: box_type 0, and mac_ip and
    // dezode_id empty.
    if (recordKind != kMachinePiler) {
        r.box_type = machineRowInteger(row[5]);
        r.mac_ip = bytes(row[6]);
        r.dezode_id = bytes(row[7]);
    }
    r.real_name = bytes(row[8]);
    r.cmp_id = bytes(row[9]);
    r.cmp_sub_id = bytes(row[10]);
    r.cmp_name = withoutTrailingBlanks(row[11] ? QString::fromUtf8(row[11]) : QString());
    r.nation_id = bytes(row[12]);
    r.nation_name_ja = withoutTrailingBlanks(row[13] ? QString::fromUtf8(row[13]) : QString());
    r.nation_name_en = withoutTrailingBlanks(machineRowText(row[14]));
    return r;
}

} // namespace talvero
