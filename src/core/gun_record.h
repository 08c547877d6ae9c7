#pragma once
// The gun description: stored on its own as a template in the gun file, and embedded in every
// test record.

#include <cstddef>
#include <type_traits>

#include "core/packed_field.h"

namespace tnx {

inline constexpr const char* kGunRecordId = "GunTNXB10";
inline constexpr unsigned char kDeletedSlot = 7;  // written into Deleted for a deleted slot

struct GunRecord {
    ShortString<10> RecordId;  // "GunTNXB10"
    unsigned char Deleted;     // 0 = in use; any nonzero value = not in use
    ShortString<20> GunName;
    ShortString<20> MfgModel;
    ShortString<20> Caliber;
    ShortString<20> SerNo;
    F64 RateOfFire;  // maximum rate of fire, rounds per minute
    F64 HoleSize;    // bullet hole diameter for drawings, inches
    I16 Reserved112[16];
    unsigned char Reserved144[61];
};

static_assert(sizeof(GunRecord) == 205);
static_assert(std::is_trivially_copyable_v<GunRecord>);
static_assert(offsetof(GunRecord, RateOfFire) == 96);
static_assert(offsetof(GunRecord, HoleSize) == 104);
static_assert(offsetof(GunRecord, Reserved144) == 144);

}  // namespace tnx
