/*
 * Maps each named Parameter to one field of a TestRecord, GunRecord or LoadRecord, so callers can
 * read and write fields by parameter number. A single table pairs each parameter's binding (part,
 * number or text, field names) with accessor function pointers generated from member pointers.
 * Each public call wraps the given record into Parts, finds the parameter's row by linear search,
 * checks that its kind matches the call, and runs the accessor. The accessor then picks the record
 * part of the field's type and throws std::invalid_argument when that part is not at hand. The
 * table is built once on first use.
 */
#include "core/parameter_binding.h"

#include <stdexcept>

#include "core/test_record.h"

namespace tnx {

namespace {

// The records a value may be looked up in; a part that is not at hand is null.
struct Parts {
    TestRecord* test = nullptr;
    GunRecord* gun = nullptr;
    LoadRecord* load = nullptr;
};

// One Parts type serves both getters and setters, hence the const_cast; the get paths only call
// get() or str() through it.
Parts partsOf(const TestRecord& r) {
    auto& rec = const_cast<TestRecord&>(r);
    // A test record embeds its gun and load, so all three parts are available and every row of the
    // table can be reached from it.
    return {&rec, &rec.Gun, &rec.Load};
}
Parts partsOf(const GunRecord& g) {
    return {nullptr, const_cast<GunRecord*>(&g), nullptr};
}
Parts partsOf(const LoadRecord& l) {
    return {nullptr, nullptr, const_cast<LoadRecord*>(&l)};
}

template <typename R>
R* partIn(const Parts& p) {
    R* r = nullptr;
    if constexpr (std::is_same_v<R, TestRecord>) r = p.test;
    if constexpr (std::is_same_v<R, GunRecord>) r = p.gun;
    if constexpr (std::is_same_v<R, LoadRecord>) r = p.load;
    // A field in a part that was not supplied throws, e.g. reading BullWgt through a GunRecord,
    // whose Parts has a null load.
    if (!r) throw std::invalid_argument("parameter of another record part");
    return r;
}

// Pulls the owning record type out of a member pointer type: F64 LoadRecord::* yields LoadRecord,
// which partIn then uses to choose the part.
template <typename>
struct MemberOf;
template <typename R, typename T>
struct MemberOf<T R::*> {
    using Record = R;
};

// The accessors of one field, made from its member pointer so that the table below names each
// field once and the compiler checks its type.
struct Access {
    double (*getNumber)(const Parts&) = nullptr;
    void (*setNumber)(const Parts&, double) = nullptr;
    std::string (*getText)(const Parts&) = nullptr;
    void (*setText)(const Parts&, std::string_view) = nullptr;
};

template <auto M>
constexpr Access number() {
    using R = typename MemberOf<decltype(M)>::Record;
    // The lambdas capture nothing, so they convert to plain function pointers; a number row leaves
    // both text slots null.
    return {[](const Parts& p) { return (partIn<R>(p)->*M).get(); },
            [](const Parts& p, double v) { (partIn<R>(p)->*M).set(v); }, nullptr, nullptr};
}

template <auto M>
constexpr Access text() {
    using R = typename MemberOf<decltype(M)>::Record;
    // set() converts the UTF-8 text to Windows-1252 and cuts it to the field's length.
    return {nullptr, nullptr, [](const Parts& p) { return (partIn<R>(p)->*M).str(); },
            [](const Parts& p, std::string_view s) { (partIn<R>(p)->*M).set(s); }};
}

struct Row {
    ParameterBinding binding;
    Access access;
};

using P = Parameter;
using RP = RecordPart;

// The binding itself: parameter, part, record field, setup field and the accessor of the field.
const std::vector<Row>& rows() {
    // A function-local static, built on the first call. Its row order is also the order
    // ParameterBindings returns.
    static const std::vector<Row> t = {
        {{P::TestName, RP::Test, false, "TestName", "EditTestName"}, text<&TestRecord::TestName>()},
        {{P::Operator, RP::Test, false, "Operator", "EditOperator"}, text<&TestRecord::Operator>()},
        {{P::TestBay, RP::Test, false, "TestBay", "EditTestBay"}, text<&TestRecord::TestBay>()},
        {{P::MuzlToScr1, RP::Test, true, "MuzlToScr1", "EditMuzlToScr1"},
         number<&TestRecord::MuzlToScr1>()},
        {{P::Scr1ToScr2, RP::Test, true, "Scr1ToScr2", "EditScr1ToScr3"},
         number<&TestRecord::Scr1ToScr2>()},
        {{P::MuzlToTrgt, RP::Test, true, "MuzlToTrgt", "EditMuzlToTrgt"},
         number<&TestRecord::MuzlToTrgt>()},
        {{P::TrgtSize, RP::Test, true, "TrgtSize", "EditTrgtSize"},
         number<&TestRecord::TrgtSize>()},
        {{P::TrgtVel, RP::Test, true, "TrgtVel", "EditTrgtVel"}, number<&TestRecord::TrgtVel>()},
        {{P::Temp, RP::Test, true, "Temp", "EditTemperature"}, number<&TestRecord::Temp>()},
        {{P::Humid, RP::Test, true, "Humid", "EditHumidity"}, number<&TestRecord::Humid>()},
        {{P::Alt, RP::Test, true, "Alt", "EditAltitude"}, number<&TestRecord::Alt>()},
        {{P::Baro, RP::Test, true, "Baro", "EditBaroPress"}, number<&TestRecord::Baro>()},
        {{P::GunName, RP::Gun, false, "GunName", "EditGunName"}, text<&GunRecord::GunName>()},
        {{P::MfgModel, RP::Gun, false, "MfgModel", "EditMfgModel"}, text<&GunRecord::MfgModel>()},
        {{P::Caliber, RP::Gun, false, "Caliber", "EditCaliber"}, text<&GunRecord::Caliber>()},
        {{P::SerNo, RP::Gun, false, "SerNo", "EditSerNo"}, text<&GunRecord::SerNo>()},
        {{P::RateOfFire, RP::Gun, true, "RateOfFire", "EditGunMaxROF"},
         number<&GunRecord::RateOfFire>()},
        {{P::LoadName, RP::Load, false, "LoadName", "EditLoadName"}, text<&LoadRecord::LoadName>()},
        {{P::BullMfg, RP::Load, false, "BullMfg", "EditBullMfg"}, text<&LoadRecord::BullMfg>()},
        {{P::BullWgt, RP::Load, true, "BullWgt", "EditBullWgt"}, number<&LoadRecord::BullWgt>()},
        {{P::BullStyle, RP::Load, false, "BullStyle", "EditBullStyle"},
         text<&LoadRecord::BullStyle>()},
        {{P::BC, RP::Load, true, "BC", "EditBC"}, number<&LoadRecord::BC>()},
        {{P::Powder, RP::Load, false, "Powder", "EditPowder"}, text<&LoadRecord::Powder>()},
        {{P::PowderWgt, RP::Load, true, "PowderWgt", "EditPowderWgt"},
         number<&LoadRecord::PowderWgt>()},
        {{P::LotNumber, RP::Load, false, "LotNumber", "EditLotNumber"},
         text<&LoadRecord::LotNumber>()},
        {{P::Primer, RP::Load, false, "Primer", "EditPrimer"}, text<&LoadRecord::Primer>()},
        {{P::Brass, RP::Load, false, "Brass", "EditBrass"}, text<&LoadRecord::Brass>()},
        {{P::Load12, RP::Load, false, "Load12", "EditLoad12"}, text<&LoadRecord::Load12>()},
        {{P::Load13, RP::Load, false, "Load13", "EditLoad13"}, text<&LoadRecord::Load13>()},
    };
    return t;
}

// Linear search over the table's 29 rows. Target and the unnamed numbers have no row, so asking
// for them throws here.
const Row& rowOf(Parameter p) {
    for (const Row& r : rows())
        if (r.binding.parameter == p) return r;
    throw std::invalid_argument("parameter without a record field");
}

// The binding's number flag guards the call: a text row's number pointers are null. The same holds
// the other way round in textAccess.
const Access& numberAccess(Parameter p) {
    const Row& r = rowOf(p);
    if (!r.binding.number) throw std::invalid_argument("text parameter read as a number");
    return r.access;
}

const Access& textAccess(Parameter p) {
    const Row& r = rowOf(p);
    if (r.binding.number) throw std::invalid_argument("number parameter read as a text");
    return r.access;
}

// The partsOf overload is chosen by R, which decides which parts the lookup can reach.
template <typename R>
double getNumber(const R& rec, Parameter p) {
    return numberAccess(p).getNumber(partsOf(rec));
}
template <typename R>
void setNumber(R& rec, Parameter p, double v) {
    numberAccess(p).setNumber(partsOf(rec), v);
}
template <typename R>
std::string getText(const R& rec, Parameter p) {
    return textAccess(p).getText(partsOf(rec));
}
template <typename R>
void setText(R& rec, Parameter p, std::string_view v) {
    textAccess(p).setText(partsOf(rec), v);
}

}  // namespace

const std::vector<ParameterBinding>& ParameterBindings() {
    // A one-time copy of the binding column without the accessors. Because it is static, pointers
    // handed out by BindingOf stay valid.
    static const std::vector<ParameterBinding> bindings = [] {
        std::vector<ParameterBinding> b;
        for (const Row& r : rows()) b.push_back(r.binding);
        return b;
    }();
    return bindings;
}

// Unlike the Stored and SetStored calls, a parameter without a field gives null here instead of an
// exception.
const ParameterBinding* BindingOf(Parameter p) {
    for (const ParameterBinding& b : ParameterBindings())
        if (b.parameter == p) return &b;
    return nullptr;
}

// Throws for a text parameter, or one without a field. Example: StoredNumber(rec, P::TestName)
// fails in numberAccess.
double StoredNumber(const TestRecord& rec, Parameter p) {
    return getNumber(rec, p);
}
// Only gun fields are reachable, so StoredNumber(gun, P::BC) throws from partIn.
double StoredNumber(const GunRecord& gun, Parameter p) {
    return getNumber(gun, p);
}
double StoredNumber(const LoadRecord& load, Parameter p) {
    return getNumber(load, p);
}
void SetStoredNumber(TestRecord& rec, Parameter p, double value) {
    setNumber(rec, p, value);
}
void SetStoredNumber(GunRecord& gun, Parameter p, double value) {
    setNumber(gun, p, value);
}
void SetStoredNumber(LoadRecord& load, Parameter p, double value) {
    setNumber(load, p, value);
}

std::string StoredText(const TestRecord& rec, Parameter p) {
    return getText(rec, p);
}
std::string StoredText(const GunRecord& gun, Parameter p) {
    return getText(gun, p);
}
std::string StoredText(const LoadRecord& load, Parameter p) {
    return getText(load, p);
}
// Text is handled as UTF-8 at this interface; the conversion to the stored encoding happens in the
// field's set().
void SetStoredText(TestRecord& rec, Parameter p, std::string_view utf8) {
    setText(rec, p, utf8);
}
void SetStoredText(GunRecord& gun, Parameter p, std::string_view utf8) {
    setText(gun, p, utf8);
}
void SetStoredText(LoadRecord& load, Parameter p, std::string_view utf8) {
    setText(load, p, utf8);
}

}  // namespace tnx
