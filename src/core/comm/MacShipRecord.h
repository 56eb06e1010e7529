// The machine record of the shipped-machine database (a piler or a power
// unit), and how one result row of the machine statement becomes a record.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace qev_struct {

// A plain value record: integers start at 0, texts empty. 8-bit texts are kept
// as the bytes the database gave (the relay login sends some of them as they
// are); wide texts are decoded for display.
struct _mac_ship_record_information {
    std::int32_t machine_type = 0; // 1 power unit, 2 piler
    QString order_no;
    QString product_no; // serial number, the text shown in the machine lists
    QByteArray machine_code;
    QByteArray real_name; // model name, also the machine id of the position history
    std::int32_t machine_no = 0;
    QByteArray cmp_id;
    QByteArray cmp_sub_id;
    QString cmp_name;
    QByteArray nation_id;
    QString nation_name_ja;
    QString nation_name_en;
    std::int32_t box_type = 0; // communication box: 1 or 2; 0 in a piler record
    QByteArray mac_ip;         // empty in a piler record
    QByteArray dezode_id;      // empty in a piler record

    bool operator==(const _mac_ship_record_information&) const = default;
};

} // namespace qev_struct

namespace talvero {

constexpr std::int32_t kMachinePowerUnit = 1;
constexpr std::int32_t kMachinePiler = 2;

// Columns of a machine statement's row, in the order the statement selects them.
constexpr int kMachineRowColumns = 15;

// Makes a record of one row of a machine statement: row holds
// kMachineRowColumns column texts as the client library delivers them, a NULL
// column as a null pointer. recordKind (kMachinePiler or kMachinePowerUnit)
// decides whether the communication box columns count: a piler has no box.
qev_struct::_mac_ship_record_information machineRecordFromRow(const char* const* row,
                                                              std::int32_t recordKind);

// A column read as a whole decimal integer; 0 when it is NULL, empty or not a
// number, or out of range.
std::int32_t machineRowInteger(const char* column);

// A column decoded from the system's 8-bit code page; NULL reads as empty.
QString machineRowText(const char* column);

} // namespace talvero
