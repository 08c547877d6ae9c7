#pragma once
// One group of shots, in memory and on disk: the packed 40534-byte layout of the test file.
// Shots are numbered 1..401 (at most 400 used); channels 1..8; error kinds 0..31.

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>

#include "core/gun_record.h"
#include "core/load_record.h"
#include "core/packed_field.h"

namespace tnx {

inline constexpr const char* kTestRecordId = "TestTNXB10";
inline constexpr int kShotSlots = 401;  // per-shot arrays, shots 1..401
inline constexpr int kMaxShots = 400;   // the unit delivers at most 400 shots
inline constexpr int kErrorKinds = 32;
inline constexpr int kChannels = 8;

// Channels of ShotTime.
enum Channel : int {
    ChScreen1 = 1,
    ChScreen2 = 2,
    ChMicA = 3,
    ChMicB = 4,
    ChMicC = 5,
    ChMicD = 6,
    ChFirstMic = 7,
    ChTargetCrossing = 8,
};

// Error kinds of ShotError that the program sets.
enum ShotErrorKind : int {
    ErrScreen1 = 1,
    ErrScreen2 = 2,
    ErrMicA = 3,
    ErrMicB = 4,
    ErrMicC = 5,
    ErrMicD = 6,
    ErrNoVelocity = 11,
    ErrTwoMicsInvalid = 13,
    ErrWellOutside = 14,
    ErrOutside = 15,
    ErrTwoMicsSilent = 17,
    ErrNoTargetRof = 21,
    ErrNoMuzzleRof = 22,
    ErrOneMicMissing = 23,
};

// Equipment and measurement flag indexes.
inline constexpr int kEquipScreens = 2;  // EquipFlags[2]: muzzle screens used
inline constexpr int kEquipTarget = 4;   // EquipFlags[4]: target used

struct TestRecord {
    ShortString<10> RecordId;  // "TestTNXB10"
    unsigned char Deleted;     // 0 = in use; 7 written for a deleted slot
    ShortString<30> TestName;  // stored trimmed
    I16 GroupNo;               // 0 = template
    ShortString<20> Operator;
    ShortString<20> TestBay;
    F64 MuzlToScr1;  // feet
    F64 Scr1ToScr2;  // feet
    F64 MuzlToTrgt;  // feet
    F64 TrgtSize;    // inches
    F64 TrgtVel;     // ft/s
    F64 Temp;        // deg F
    F64 Humid;       // percent
    F64 Alt;         // feet
    F64 Baro;        // in Hg
    F64 TestDate;    // days since 30 December 1899
    I16 ShotCount;   // 0..400
    ShortString<255> TestNote;
    ShortString<20> Reserved425;
    unsigned char Reserved446[15];
    unsigned char Edited;
    unsigned char EquipFlags[10];
    unsigned char MeasureFlags[30];
    unsigned char Reserved502[61];
    GunRecord Gun;
    LoadRecord Load;
    unsigned char Omit[kShotSlots];                    // [shot - 1]
    unsigned char ShotError[kErrorKinds][kShotSlots];  // [kind][shot - 1]
    F64 ShotTime[kChannels][kShotSlots];               // [channel - 1][shot - 1], seconds
    unsigned char Reserved40133[kShotSlots];

    // 1-based accessors in the program's own numbering.
    F64& time(int channel, int shot) { return ShotTime[channel - 1][shot - 1]; }
    double time(int channel, int shot) const { return ShotTime[channel - 1][shot - 1]; }
    unsigned char& error(int kind, int shot) { return ShotError[kind][shot - 1]; }
    unsigned char error(int kind, int shot) const { return ShotError[kind][shot - 1]; }
    unsigned char& omit(int shot) { return Omit[shot - 1]; }
    bool omitted(int shot) const { return Omit[shot - 1] != 0; }
    // A shot has errors when any of its 32 flags is set.
    bool hasErrors(int shot) const;
    void clearErrors(int shot);
};

static_assert(sizeof(TestRecord) == 40534);
static_assert(std::is_trivially_copyable_v<TestRecord>);
static_assert(offsetof(TestRecord, GroupNo) == 43);
static_assert(offsetof(TestRecord, Operator) == 45);
static_assert(offsetof(TestRecord, MuzlToScr1) == 87);
static_assert(offsetof(TestRecord, TestDate) == 159);
static_assert(offsetof(TestRecord, ShotCount) == 167);
static_assert(offsetof(TestRecord, TestNote) == 169);
static_assert(offsetof(TestRecord, Reserved425) == 425);
static_assert(offsetof(TestRecord, Edited) == 461);
static_assert(offsetof(TestRecord, EquipFlags) == 462);
static_assert(offsetof(TestRecord, MeasureFlags) == 472);
static_assert(offsetof(TestRecord, Gun) == 563);
static_assert(offsetof(TestRecord, Load) == 768);
static_assert(offsetof(TestRecord, Omit) == 1236);
static_assert(offsetof(TestRecord, ShotError) == 1637);
static_assert(offsetof(TestRecord, ShotTime) == 14469);
static_assert(offsetof(TestRecord, Reserved40133) == 40133);

// Sets the new-test state: padded blank strings, default flags, HoleSize 0.31, TestDate = now,
// labels from the settings. `now` is a day-count date-time.
void ClearTestRecord(TestRecord& rec, double now, const std::string& loadLabel12,
                     const std::string& loadLabel13);
void ClearGunRecord(GunRecord& gun);
void ClearLoadRecord(LoadRecord& load, const std::string& loadLabel12,
                     const std::string& loadLabel13);

// Copies the whole record as one block (the restore copy kept by the wizard and file operations).
inline void CopyTestRecord(TestRecord& to, const TestRecord& from) {
    to = from;
}

}  // namespace tnx
