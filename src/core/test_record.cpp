/*
 * Resets and queries a TestRecord. Each clear function zeroes its whole packed block first and
 * then sets the non-zero defaults, so any field not named here starts at zero. ClearTestRecord
 * clears the embedded gun and load records last, through the same functions that are used on their
 * own.
 */
#include "core/test_record.h"

#include <cstring>

#include "core/measure_flags.h"

namespace tnx {

namespace {
// Fills all N characters with spaces, so fixed-width fields hold padding rather than nothing.
template <int N>
void blank(ShortString<N>& s) {
    s.setRaw(std::string(N, ' '));
}
}  // namespace

// Shot is 1-based. All 32 kinds are checked, not only those named in ShotErrorKind.
bool TestRecord::hasErrors(int shot) const {
    for (int j = 0; j < kErrorKinds; ++j)
        if (ShotError[j][shot - 1]) return true;
    return false;
}

void TestRecord::clearErrors(int shot) {
    for (int j = 0; j < kErrorKinds; ++j) ShotError[j][shot - 1] = 0;
}

void ClearGunRecord(GunRecord& gun) {
    std::memset(&gun, 0, sizeof gun);
    blank(gun.RecordId);
    blank(gun.GunName);
    blank(gun.MfgModel);
    blank(gun.Caliber);
    blank(gun.SerNo);
    gun.HoleSize = 0.31;
}

void ClearLoadRecord(LoadRecord& load, const std::string& loadLabel12,
                     const std::string& loadLabel13) {
    std::memset(&load, 0, sizeof load);
    blank(load.RecordId);
    blank(load.LoadName);
    blank(load.BullMfg);
    blank(load.BullStyle);
    blank(load.Powder);
    blank(load.LotNumber);
    blank(load.Primer);
    blank(load.Brass);
    // The note starts empty rather than space-padded.
    load.LoadNote.setRaw("");
    blank(load.LoadRemark);
    blank(load.Load12);
    blank(load.Load13);
    load.Load12Label.set(loadLabel12);
    load.Load13Label.set(loadLabel13);
}

void ClearTestRecord(TestRecord& rec, double now, const std::string& loadLabel12,
                     const std::string& loadLabel13) {
    std::memset(&rec, 0, sizeof rec);
    blank(rec.RecordId);
    blank(rec.TestName);
    blank(rec.Operator);
    blank(rec.TestBay);
    rec.TestNote.setRaw("");
    rec.TestDate = now;
    // Only screens and target are switched on; every other equipment flag stays zero from the
    // memset.
    rec.EquipFlags[kEquipScreens] = 1;
    rec.EquipFlags[kEquipTarget] = 1;
    for (Measure m : kMeasures) MeasureFlag(rec, m) = 1;
    ClearGunRecord(rec.Gun);
    ClearLoadRecord(rec.Load, loadLabel12, loadLabel13);
}

}  // namespace tnx
