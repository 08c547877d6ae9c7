#pragma once
// The one binding of the test parameters to the places they live: the field of the test, gun or
// load record that stores each parameter, and the entry of the setup page that shows it. The
// setup page, the template commands, the displays, the reports and the export all copy and format
// parameters through this table, so a parameter cannot be stored in one field and shown from
// another.

#include <string>
#include <string_view>
#include <vector>

#include "core/parameter.h"

namespace tnx {

struct TestRecord;
struct GunRecord;
struct LoadRecord;

// The record a parameter is stored in: the test record itself, or its gun or load part (which is
// also a template of its own in the gun or load file).
enum class RecordPart { Test, Gun, Load };

struct ParameterBinding {
    Parameter parameter;
    RecordPart part;
    bool number;              // a Double in English units; otherwise a text
    const char* recordField;  // the field of the part's record ("MuzlToScr1", "GunName")
    const char* setupField;   // the object name of the setup page's entry ("EditMuzlToScr1")
};

// Every parameter with a record field, in the order of the setup page: test, range, weather, gun,
// load. The Target parameter has no field and is not bound.
const std::vector<ParameterBinding>& ParameterBindings();
// The binding of `p`, or nullptr when it has none.
const ParameterBinding* BindingOf(Parameter p);

// The stored value of a bound parameter. Gun and load parameters are read from a test record's
// embedded gun and load parts. Asking a gun record for a load parameter (or any parameter for a
// part it does not hold), a text parameter for a number or the reverse throws
// std::invalid_argument: that is a fault of the caller, not of any data.
double StoredNumber(const TestRecord& rec, Parameter p);
double StoredNumber(const GunRecord& gun, Parameter p);
double StoredNumber(const LoadRecord& load, Parameter p);
void SetStoredNumber(TestRecord& rec, Parameter p, double value);
void SetStoredNumber(GunRecord& gun, Parameter p, double value);
void SetStoredNumber(LoadRecord& load, Parameter p, double value);

// Texts as UTF-8; a text is stored converted to Windows-1252 and cut to its field's width.
std::string StoredText(const TestRecord& rec, Parameter p);
std::string StoredText(const GunRecord& gun, Parameter p);
std::string StoredText(const LoadRecord& load, Parameter p);
void SetStoredText(TestRecord& rec, Parameter p, std::string_view utf8);
void SetStoredText(GunRecord& gun, Parameter p, std::string_view utf8);
void SetStoredText(LoadRecord& load, Parameter p, std::string_view utf8);

}  // namespace tnx
