/*
 * Checks the table that ties each parameter to a field of the test record. It writes a distinct
 * value through every binding and reads each field back by hand, which shows that no two
 * parameters share or swap a field. The bindings' names, kinds and count are compared with the
 * parameter table. Gun and load records are reached on their own with the same setters, which
 * throw std::invalid_argument for a parameter of another part or kind and cut texts to the field
 * width.
 */
#include "core/parameter_binding.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "core/parameter_table.h"
#include "core/test_record.h"

namespace tnx {
namespace {

// The fields of the record layout as written by hand, independently of the binding, so that a
// parameter bound to the wrong field (bullet weight stored as the B.C.) shows.
double numberField(const TestRecord& r, const std::string& name) {
    // The map is built on each call. f.at throws std::out_of_range for a name not listed, so a
    // binding naming an unlisted field fails the test instead of passing.
    const std::map<std::string, std::function<double()>> f = {
        {"MuzlToScr1", [&] { return r.MuzlToScr1.get(); }},
        {"Scr1ToScr2", [&] { return r.Scr1ToScr2.get(); }},
        {"MuzlToTrgt", [&] { return r.MuzlToTrgt.get(); }},
        {"TrgtSize", [&] { return r.TrgtSize.get(); }},
        {"TrgtVel", [&] { return r.TrgtVel.get(); }},
        {"Temp", [&] { return r.Temp.get(); }},
        {"Humid", [&] { return r.Humid.get(); }},
        {"Alt", [&] { return r.Alt.get(); }},
        {"Baro", [&] { return r.Baro.get(); }},
        {"RateOfFire", [&] { return r.Gun.RateOfFire.get(); }},
        {"BullWgt", [&] { return r.Load.BullWgt.get(); }},
        {"BC", [&] { return r.Load.BC.get(); }},
        {"PowderWgt", [&] { return r.Load.PowderWgt.get(); }},
    };
    return f.at(name)();
}

// The text counterpart of numberField: a missing name throws in the same way.
std::string textField(const TestRecord& r, const std::string& name) {
    const std::map<std::string, std::function<std::string()>> f = {
        {"TestName", [&] { return r.TestName.str(); }},
        {"Operator", [&] { return r.Operator.str(); }},
        {"TestBay", [&] { return r.TestBay.str(); }},
        {"GunName", [&] { return r.Gun.GunName.str(); }},
        {"MfgModel", [&] { return r.Gun.MfgModel.str(); }},
        {"Caliber", [&] { return r.Gun.Caliber.str(); }},
        {"SerNo", [&] { return r.Gun.SerNo.str(); }},
        {"LoadName", [&] { return r.Load.LoadName.str(); }},
        {"BullMfg", [&] { return r.Load.BullMfg.str(); }},
        {"BullStyle", [&] { return r.Load.BullStyle.str(); }},
        {"Powder", [&] { return r.Load.Powder.str(); }},
        {"LotNumber", [&] { return r.Load.LotNumber.str(); }},
        {"Primer", [&] { return r.Load.Primer.str(); }},
        {"Brass", [&] { return r.Load.Brass.str(); }},
        {"Load12", [&] { return r.Load.Load12.str(); }},
        {"Load13", [&] { return r.Load.Load13.str(); }},
    };
    return f.at(name)();
}

TEST(ParameterBinding, EveryParameterLandsInItsOwnFieldAndNoOther) {
    auto rec = std::make_unique<TestRecord>();
    // Starts every field from a known state before the loop overwrites them all.
    ClearTestRecord(*rec, 0, "", "");
    // A distinct value for every parameter, written through the binding.
    for (const ParameterBinding& b : ParameterBindings()) {
        // Offsetting numbers by 1000 and prefixing texts with P keeps each written value unique,
        // since parameter numbers are unique: parameter 11 stores 1011 or "P11".
        const int n = NumberOf(b.parameter);
        if (b.number)
            SetStoredNumber(*rec, b.parameter, 1000 + n);
        else
            SetStoredText(*rec, b.parameter, "P" + std::to_string(n));
    }
    // Reading starts only after all writes. A binding that writes into another parameter's field
    // overwrites, or is overwritten by, that parameter's value, and one of the checks then fails.
    for (const ParameterBinding& b : ParameterBindings()) {
        const int n = NumberOf(b.parameter);
        if (b.number) {
            // The hand-written accessor catches a binding aimed at the wrong field, while the next
            // line reads through the binding, showing the getter and setter agree.
            EXPECT_EQ(numberField(*rec, b.recordField), 1000 + n) << b.recordField;
            EXPECT_EQ(StoredNumber(*rec, b.parameter), 1000 + n) << b.recordField;
        } else {
            EXPECT_EQ(textField(*rec, b.recordField), "P" + std::to_string(n)) << b.recordField;
            EXPECT_EQ(StoredText(*rec, b.parameter), "P" + std::to_string(n)) << b.recordField;
        }
    }
}

TEST(ParameterBinding, NamesAgreeWithTheParameterTableAndAreUnique) {
    std::set<std::string> records, fields;
    std::set<Parameter> parameters;
    for (const ParameterBinding& b : ParameterBindings()) {
        // insert().second is false for a key already in the set, so each parameter, record field
        // and setup field must appear exactly once.
        EXPECT_TRUE(parameters.insert(b.parameter).second) << b.recordField;
        EXPECT_TRUE(records.insert(b.recordField).second) << b.recordField;
        EXPECT_TRUE(fields.insert(b.setupField).second) << b.setupField;
        // The kind stored in the binding must match what the parameter table says.
        EXPECT_EQ(b.number, ParameterTable::isNumber(b.parameter)) << b.recordField;
        // A parameter with a settings key is keyed by the name of its record field.
        const std::string key = ParameterTable::keyName(b.parameter);
        if (!key.empty()) {
            EXPECT_EQ(key, b.recordField);
        }
        // BindingOf must return the address of this very element of ParameterBindings(), not of
        // another entry.
        EXPECT_EQ(BindingOf(b.parameter), &b);
    }
    // 29 bindings in all. Target has none, so BindingOf returns nullptr for it.
    EXPECT_EQ(ParameterBindings().size(), 29u);
    EXPECT_EQ(BindingOf(Parameter::Target), nullptr);
}

TEST(ParameterBinding, GunAndLoadTemplatesAreReachedOnTheirOwnAndWithinATest) {
    // Both records are value-initialized and written directly, with no TestRecord around them.
    GunRecord gun{};
    LoadRecord load{};
    SetStoredNumber(gun, Parameter::RateOfFire, 650);
    SetStoredText(gun, Parameter::GunName, "M240");
    SetStoredNumber(load, Parameter::BullWgt, 147);
    EXPECT_EQ(gun.RateOfFire.get(), 650);
    EXPECT_EQ(gun.GunName.str(), "M240");
    EXPECT_EQ(StoredNumber(load, Parameter::BullWgt), 147);

    // A parameter of another part, or of the other kind, is a caller's fault.
    EXPECT_THROW(StoredNumber(gun, Parameter::BullWgt), std::invalid_argument);
    EXPECT_THROW(SetStoredText(load, Parameter::TestName, "x"), std::invalid_argument);
    EXPECT_THROW(StoredText(gun, Parameter::RateOfFire), std::invalid_argument);
    EXPECT_THROW(StoredNumber(load, Parameter::Target), std::invalid_argument);

    // Texts are cut to the width of their field.
    SetStoredText(load, Parameter::LoadName, std::string(25, 'L'));
    // 25 characters go in and 20 are kept, the width of the load name field.
    EXPECT_EQ(StoredText(load, Parameter::LoadName), std::string(20, 'L'));
}

}  // namespace
}  // namespace tnx
