#pragma once
// The numbered test parameters by name. The numbers are those of the "Range and Format" section
// of the settings file and of the parameter table; numbers without a name (11 to 14, 20 to 27,
// 38 to 40, 43 to 47) have neither a field nor a use, but keep their place in the table.

namespace tnx {

enum class Parameter : int {
    TestName = 1,
    MuzlToScr1 = 2,
    Scr1ToScr2 = 3,
    TrgtVel = 4,
    MuzlToTrgt = 5,
    TrgtSize = 6,
    Temp = 7,
    Humid = 8,
    Alt = 9,
    Baro = 10,
    GunName = 15,
    MfgModel = 16,
    Caliber = 17,
    SerNo = 18,
    RateOfFire = 19,
    LoadName = 28,
    BullMfg = 29,
    BullWgt = 30,
    BullStyle = 31,
    BC = 32,
    Powder = 33,
    PowderWgt = 34,
    LotNumber = 35,
    Primer = 36,
    Brass = 37,
    Operator = 41,
    TestBay = 42,
    Load12 = 48,
    Load13 = 49,
    Target = 50,  // no field: only its decimals, those of the impact positions, are used
};

inline constexpr int kParameterCount = 50;

// The parameter of table slot n (1..50), for walking the whole table (the settings keys).
constexpr Parameter ParameterAt(int n) {
    return static_cast<Parameter>(n);
}
constexpr int NumberOf(Parameter p) {
    return static_cast<int>(p);
}

}  // namespace tnx
