#pragma once
// The load (ammunition) description: stored as a template in the load file and embedded in every
// test record.

#include <cstddef>
#include <type_traits>

#include "core/packed_field.h"

namespace tnx {

inline constexpr const char* kLoadRecordId = "LoadTNXB10";

struct LoadRecord {
    ShortString<10> RecordId;  // "LoadTNXB10"
    unsigned char Deleted;
    ShortString<20> LoadName;
    ShortString<20> BullMfg;
    F64 BullWgt;  // grains
    ShortString<20> BullStyle;
    F64 BC;  // G1 ballistic coefficient
    ShortString<20> Powder;
    F64 PowderWgt;  // grains
    ShortString<20> LotNumber;
    ShortString<20> Primer;
    ShortString<20> Brass;
    F64 Reserved183;
    ShortString<128> LoadNote;  // lines joined with CR LF
    ShortString<8> LoadRemark;
    F64 Reserved329;
    ShortString<20> Load12;
    ShortString<20> Load13;
    ShortString<13> Load12Label;  // empty: the LoadLabel12 setting is used
    ShortString<13> Load13Label;
    unsigned char Reserved407[61];
};

static_assert(sizeof(LoadRecord) == 468);
static_assert(std::is_trivially_copyable_v<LoadRecord>);
static_assert(offsetof(LoadRecord, BullWgt) == 54);
static_assert(offsetof(LoadRecord, BC) == 83);
static_assert(offsetof(LoadRecord, PowderWgt) == 112);
static_assert(offsetof(LoadRecord, LoadNote) == 191);
static_assert(offsetof(LoadRecord, LoadRemark) == 320);
static_assert(offsetof(LoadRecord, Load12) == 337);
static_assert(offsetof(LoadRecord, Load12Label) == 379);
static_assert(offsetof(LoadRecord, Load13Label) == 393);
static_assert(offsetof(LoadRecord, Reserved407) == 407);

}  // namespace tnx
