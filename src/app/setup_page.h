#pragma once
// The parameter page of the Main Display (NotebookSetup page 0, "Enter Parameters"): the test,
// range, weather, gun and load fields of the current test description with their unit labels,
// the load note and the optional load labels. Outside the setup wizard the page is read-only and
// shows the current description; every field goes through the parameter table and the parameter
// binding, on exit and when the page and the current records are copied into each other.

#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "core/parameter_binding.h"
#include "core/parameter_table.h"
#include "library/test_templates.h"

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QToolButton;
class QGroupBox;

namespace tnx {

struct AppContext;
struct RecordFileChange;
struct TestRecord;
struct GunRecord;
struct LoadRecord;

class SetupPage : public QWidget {
  public:
    explicit SetupPage(AppContext& ctx, QWidget* parent = nullptr);

    // --- Fields, by their names on the page ---
    QLineEdit* EditTestName;
    QLineEdit* EditTestGroup;
    QLineEdit* EditOperator;
    QLineEdit* EditTestBay;
    QLineEdit* EditDate;
    QLineEdit* EditTime;
    QLineEdit* EditMuzlToScr1;
    QLineEdit* EditScr1ToScr3;
    QLineEdit* EditMuzlToTrgt;
    QLineEdit* EditTrgtSize;
    QLineEdit* EditTrgtVel;
    QLineEdit* EditTemperature;
    QLineEdit* EditHumidity;
    QLineEdit* EditAltitude;
    QLineEdit* EditBaroPress;
    QLineEdit* EditGunName;
    QLineEdit* EditMfgModel;
    QLineEdit* EditCaliber;
    QLineEdit* EditSerNo;
    QLineEdit* EditGunMaxROF;
    QLineEdit* EditLoadName;
    QLineEdit* EditBullMfg;
    QLineEdit* EditBullWgt;
    QLineEdit* EditBullStyle;
    QLineEdit* EditBC;
    QLineEdit* EditPowder;
    QLineEdit* EditPowderWgt;
    QLineEdit* EditLotNumber;
    QLineEdit* EditPrimer;
    QLineEdit* EditBrass;
    QLineEdit* EditLoad12;
    QLineEdit* EditLoad13;
    QPlainTextEdit* MemoLoadNote;
    QLabel* LabelLoad12;
    QLabel* LabelLoad13;
    QLabel* LabelTestDate;  // "Test Date:" or "Test Edit:"
    QToolButton* sbnGunName;
    QToolButton* sbnLoadName;
    QToolButton* sbnCalcHumidity;
    QToolButton* sbnCalcBaroPress;
    // The gun and load panels' popup menu: "&Load" and "&Save".
    QMenu* PopupMenuLoadSave;
    QAction* pmLoad;
    QAction* pmSave;

    // The field of a parameter, nullptr when the page has none.
    QLineEdit* fieldOf(Parameter parameter) const;
    std::string fieldText(Parameter parameter) const;
    void setFieldText(Parameter parameter, const std::string& text);

    // --- The page and the records ---
    void TestRecordFromScreen(TestRecord& rec);
    void TestRecordToScreen(const TestRecord& rec);
    void GunRecordFromScreen(GunRecord& gun);
    void GunRecordToScreen(const GunRecord& gun);
    void LoadRecordFromScreen(LoadRecord& load);
    void LoadRecordToScreen(const LoadRecord& load);

    // The built-in description of a new test (no record is changed).
    void SetDefaultDescription();
    // Sets the program-wide stamp to now and shows it.
    void StampNow();
    void ShowStamp(const Stamp& stamp);
    // Passes the numeric fields through the parameter table's range and format rule.
    void ReformatParameters();
    // Rewrites a numeric field in its parameter's format (no range check) and returns the stored
    // value it shows.
    double reformatField(Parameter parameter);

    // Fields, calculator buttons and template buttons editable or read-only.
    void SetFieldsEditable(bool on);
    bool fieldsEditable() const { return editable_; }
    // The fields that identify a recorded group and must stay as recorded while it is modified.
    void LockGroupIdentity();

    // The unit labels of the current units beside their fields.
    void ShowUnitLabels();
    // The current test, gun and load files in the Files panel.
    void ShowCurrentFiles();
    // Shows the group number of the description.
    void ShowGroup(int groupNo);
    // Puts the caret into the field of a parameter.
    void focusField(Parameter parameter);

    // The parameter texts for the check before a test.
    const ParameterTable::FieldTexts& fieldTexts() const { return texts_; }

    // The panel whose template button was pressed last.
    enum class TemplatePanel { Gun, Load };
    TemplatePanel lastTemplatePanel() const { return lastPanel_; }

    // Called after a distance or the target size passed its exit check (the equipment picture is
    // redrawn).
    std::function<void()> onDistancesChanged;

    // The calculators of the weather panel.
    void sbnCalcHumidityClick();
    void sbnCalcBaroPressClick();

    // The exit check of a field (what leaving it runs); false when the entry was refused.
    bool fieldExit(Parameter parameter);

  private:
    class Texts : public ParameterTable::FieldTexts {
      public:
        explicit Texts(const SetupPage& page) : page_(page) {}
        std::string text(Parameter p) const override { return page_.fieldText(p); }

      private:
        const SetupPage& page_;
    };

    void build();
    // The file panel follows a switched file, the description a rename.
    void followFileChange(const RecordFileChange& change);
    void popTemplateMenu(TemplatePanel panel, QToolButton* button);
    // The bound fields of one record part from the page into a record, and back.
    template <typename Record>
    void partFromScreen(RecordPart part, Record& rec);
    template <typename Record>
    void partToScreen(RecordPart part, const Record& rec);
    std::string loadNoteFromScreen() const;
    void setLoadNote(const std::string& note);

    // The stored value behind a number field as the page last showed it from a record.
    struct Shown {
        std::string text;
        double stored;
    };
    double numberFromScreen(Parameter p) const;

    AppContext& ctx_;
    Texts texts_;
    std::map<Parameter, Shown> shown_;
    std::map<Parameter, QLineEdit*> fields_;
    std::map<std::string, QLabel*> unitLabels_;
    std::array<QLabel*, 3> fileLabels_{};
    bool editable_ = true;
    TemplatePanel lastPanel_ = TemplatePanel::Gun;
};

inline constexpr int kLoadNoteLength = 128;

}  // namespace tnx
