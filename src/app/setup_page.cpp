/*
 * Builds the setup page from fixed-geometry group boxes and copies a test description between its
 * fields and the test, gun and load records. Each bound parameter's QLineEdit is found by the
 * object name its ParameterBinding gives and is kept in fields_. All lookups, checks and copies go
 * through that map, and a binding whose field build() did not create stops construction with an
 * exception. Leaving a field validates it through the parameter table. shown_ remembers the text
 * and stored value of each number last put on screen, so an untouched field saves its stored value
 * unrounded.
 */
#include "app/setup_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolButton>
#include <stdexcept>

#include "app/app_context.h"
#include "compute/environment.h"
#include "core/cp1252.h"
#include "core/measure_flags.h"
#include "core/number_format.h"
#include "core/text_util.h"
#include "display/colors.h"
#include "display/elide_path.h"
#include "utilities/field_exit.h"
#include "utilities/humidity_dialog.h"
#include "utilities/pressure_dialog.h"

namespace tnx {

namespace {

constexpr int kRowPitch = 24;
constexpr int kFirstRow = 20;
constexpr int kEditHeight = 21;
constexpr int kNumberLength = 15;  // numeric entries: enough for any value the table can take

// A group box of the page with its title in bold.
QGroupBox* panel(QWidget* parent, const char* name, const QString& title, const QRect& r) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(r);
    box->setStyleSheet(QStringLiteral(
        "QGroupBox { font-weight: bold; border: 1px solid #a8b0bc; border-radius: 3px;"
        " margin-top: 7px; background: #f7f8fa; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: #1d3a6e; }"
        "QLabel, QLineEdit, QPlainTextEdit, QToolButton { font-weight: normal; }"
        "QLineEdit:disabled, QPlainTextEdit:disabled { color: black; background: #eceff3; }"
        "QLineEdit[readOnly=\"true\"] { background: #eceff3; }"));
    return box;
}

QLabel* caption(QWidget* parent, const QString& text, int x, int y, int w) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, kEditHeight);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit* edit(QWidget* parent, const char* name, int x, int y, int w, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, w, kEditHeight);
    e->setMaxLength(maxLength);
    return e;
}

QToolButton* smallButton(QWidget* parent, const char* name, const QString& text,
                         const QString& hint, int x, int y) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setGeometry(x, y, 24, kEditHeight);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Rows are 24 pixels apart from y 20: row 4 sits at 20 + 4 * 24 = 116.
int rowY(int row) {
    return kFirstRow + row * kRowPitch;
}

// The rows of one panel: a right-aligned caption, the entry after it, and for numbers the unit
// label after the entry. Edits are as wide as the panel allows unless a width is given.
class PanelRows {
  public:
    PanelRows(QWidget* box, int captionWidth) : box_(box), captionWidth_(captionWidth) {}

    int editX() const { return captionWidth_ + 6; }

    QLineEdit* text(int row, const char* label, const char* name, int maxLength = 20,
                    int width = 0) {
        lastCaption = caption(box_, QString::fromLatin1(label), 2, rowY(row), captionWidth_);
        // Width 0 fills the panel up to a 6-pixel right margin: in the 256-wide Test panel with
        // 80-pixel captions, the edit starts at 86 and is 256 - 6 - 86 = 164 wide.
        if (width == 0) width = box_->width() - 6 - editX();
        return edit(box_, name, editX(), rowY(row), width, maxLength);
    }

    QLineEdit* number(int row, const char* label, const char* name, QLabel** unit,
                      const QString& fixedUnit = {}) {
        // Numbers get a fixed 68-pixel, right-aligned edit. The unit label starts 4 pixels after
        // it and is handed back through `unit` so ShowUnitLabels can set its text later;
        // `fixedUnit` serves entries whose unit text is set once here.
        QLineEdit* e = text(row, label, name, kNumberLength, 68);
        e->setAlignment(Qt::AlignRight);
        auto* u = new QLabel(fixedUnit, box_);
        u->setGeometry(editX() + 72, rowY(row), 58, kEditHeight);
        if (unit) *unit = u;
        return e;
    }

    // The caption made by the last text or number call, for a caller that needs to rename or
    // restyle it.
    QLabel* lastCaption = nullptr;

  private:
    QWidget* box_;
    int captionWidth_;
};

}  // namespace

SetupPage::SetupPage(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx), texts_(*this) {
    build();
    connect(&ctx_.FileEvents, &RecordFileEvents::recordFileChanged, this,
            [this](const RecordFileChange& change) { followFileChange(change); });
}

void SetupPage::build() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    setFont(f);

    // Read-only fields keep dark, readable text: outside the wizard the page is the display of
    // the current test.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 0, 0));
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(238, 240, 243));
    setPalette(pal);

    // Row A: test and range; row B: weather and gun; below them the files; the load at the right.
    QGroupBox* test = panel(this, "PanelTest", QStringLiteral("Test"), {4, 0, 256, 146});
    QGroupBox* range = panel(this, "PanelRange", QStringLiteral("Range"), {264, 0, 256, 146});
    QGroupBox* weather = panel(this, "PanelWeather", QStringLiteral("Weather"), {4, 150, 256, 146});
    QGroupBox* gun = panel(this, "PanelGun", QStringLiteral("Gun"), {264, 150, 256, 146});
    QGroupBox* files =
        panel(this, "PanelFiles", QStringLiteral("Current Files"), {4, 300, 516, 64});
    QGroupBox* load = panel(this, "PanelLoad", QStringLiteral("Load"), {524, 0, 259, 364});

    // Test.
    PanelRows testRows(test, 80);
    EditTestName = testRows.text(0, "Test Name:", "EditTestName", 30);
    EditTestGroup = testRows.text(1, "Group:", "EditTestGroup", 6, 50);
    EditOperator = testRows.text(2, "Operator:", "EditOperator");
    EditTestBay = testRows.text(3, "Test Bay:", "EditTestBay");
    EditDate = testRows.text(4, "Test Date:", "EditDate", 20, 100);
    LabelTestDate = testRows.lastCaption;
    LabelTestDate->setObjectName(QStringLiteral("LabelTestDate"));
    // The time edit starts 104 pixels after the date edit, past its 100-pixel width: at x 190 and
    // 58 wide, it ends at 248 inside the 256-wide panel.
    EditTime = edit(test, "EditTime", testRows.editX() + 104, rowY(4), 58, 8);
    for (QLineEdit* e : {EditTestGroup, EditDate, EditTime}) {
        // Group, date and time are filled by the program, so they are read-only, take no focus and
        // are left out of the tab order below.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }

    // Each call creates the map entry for its key and gives number() the slot to store the unit
    // label in. ShowUnitLabels later reads these labels back with at() under the same keys, so
    // every key it uses must be created here.
    auto unitOf = [this](const char* key) { return &unitLabels_[key]; };

    // Range.
    PanelRows rangeRows(range, 104);
    EditMuzlToScr1 = rangeRows.number(0, "Muzzle to Scr 1:", "EditMuzlToScr1", unitOf("dist1"));
    EditScr1ToScr3 = rangeRows.number(1, "Screen Spacing:", "EditScr1ToScr3", unitOf("dist2"));
    EditMuzlToTrgt = rangeRows.number(2, "Muzzle to Target:", "EditMuzlToTrgt", unitOf("dist3"));
    EditTrgtSize = rangeRows.number(3, "Target Size:", "EditTrgtSize", unitOf("small"));
    EditTrgtVel = rangeRows.number(4, "Velocity at Trgt:", "EditTrgtVel", unitOf("vel"));

    // Weather.
    // Narrower captions leave room for the unit and the calculator button side by side.
    PanelRows weatherRows(weather, 88);
    EditTemperature = weatherRows.number(0, "Temperature:", "EditTemperature", unitOf("temp"));
    EditHumidity = weatherRows.number(1, "Humidity:", "EditHumidity", nullptr, QStringLiteral("%"));
    EditAltitude = weatherRows.number(2, "Altitude:", "EditAltitude", unitOf("dist4"));
    EditBaroPress = weatherRows.number(3, "Baro Press:", "EditBaroPress", unitOf("baro"));
    // With 88-pixel captions the edit starts at 94 and its unit label spans 166 to 224, leaving x
    // 228 to 252 for the button.
    sbnCalcHumidity = smallButton(
        weather, "sbnCalcHumidity", QStringLiteral("..."),
        QStringLiteral("Calc humidity from wet and dry bulb temperatures"), 228, rowY(1));
    sbnCalcBaroPress = smallButton(weather, "sbnCalcBaroPress", QStringLiteral("..."),
                                   QStringLiteral("Enter absolute  pressure"), 228, rowY(3));
    connect(sbnCalcHumidity, &QToolButton::clicked, this, [this] { sbnCalcHumidityClick(); });
    connect(sbnCalcBaroPress, &QToolButton::clicked, this, [this] { sbnCalcBaroPressClick(); });

    // Gun.
    PanelRows gunRows(gun, 80);
    // The name edit is shortened to 134 pixels (86 to 220) so the template button fits at x 226.
    EditGunName = gunRows.text(0, "Gun Name:", "EditGunName", 20, 134);
    sbnGunName = smallButton(gun, "sbnGunName", QStringLiteral("\u25BE"),
                             QStringLiteral("Load or save a gun template"), 226, rowY(0));
    EditMfgModel = gunRows.text(1, "Mfg / Model:", "EditMfgModel");
    EditCaliber = gunRows.text(2, "Caliber:", "EditCaliber");
    EditSerNo = gunRows.text(3, "Serial No:", "EditSerNo");
    EditGunMaxROF =
        gunRows.number(4, "Max ROF:", "EditGunMaxROF", nullptr, QStringLiteral("rds/min"));

    // Load.
    PanelRows loadRows(load, 94);
    EditLoadName = loadRows.text(0, "Load Name:", "EditLoadName", 20, 124);
    sbnLoadName = smallButton(load, "sbnLoadName", QStringLiteral("\u25BE"),
                              QStringLiteral("Load or save a load template"), 229, rowY(0));
    EditBullMfg = loadRows.text(1, "Bullet Mfg:", "EditBullMfg");
    EditBullWgt = loadRows.number(2, "Bullet Wgt:", "EditBullWgt", unitOf("bulwgt"));
    EditBullStyle = loadRows.text(3, "Bullet Style:", "EditBullStyle");
    EditBC = loadRows.number(4, "B.C. (G1):", "EditBC", nullptr);
    EditPowder = loadRows.text(5, "Powder:", "EditPowder");
    EditPowderWgt = loadRows.number(6, "Powder Wgt:", "EditPowderWgt", unitOf("wgt1"));
    EditLotNumber = loadRows.text(7, "Lot Number:", "EditLotNumber");
    EditPrimer = loadRows.text(8, "Primer:", "EditPrimer");
    EditBrass = loadRows.text(9, "Brass:", "EditBrass");
    // The optional labels hold up to 13 characters of their own; the colon stands apart.
    LabelLoad12 = caption(load, QString(), 0, rowY(10), 93);
    LabelLoad12->setObjectName(QStringLiteral("LabelLoad12"));
    (new QLabel(QStringLiteral(":"), load))->setGeometry(93, rowY(10), 5, kEditHeight);
    EditLoad12 = edit(load, "EditLoad12", 100, rowY(10), 152, 20);
    LabelLoad13 = caption(load, QString(), 0, rowY(11), 93);
    LabelLoad13->setObjectName(QStringLiteral("LabelLoad13"));
    (new QLabel(QStringLiteral(":"), load))->setGeometry(93, rowY(11), 5, kEditHeight);
    EditLoad13 = edit(load, "EditLoad13", 100, rowY(11), 152, 20);
    auto* noteCaption = new QLabel(QStringLiteral("Load Note:"), load);
    noteCaption->setGeometry(2, rowY(12), 94, kEditHeight);
    noteCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    MemoLoadNote = new QPlainTextEdit(load);
    MemoLoadNote->setObjectName(QStringLiteral("MemoLoadNote"));
    // The note fills the panel from row 12 (y 308) down to y 356, 48 pixels high.
    MemoLoadNote->setGeometry(100, rowY(12), 152, 356 - rowY(12));
    MemoLoadNote->setTabChangesFocus(true);
    noteCaption->setBuddy(MemoLoadNote);
    // The note box takes at most 128 characters, a line break counting as the two characters
    // (CR LF) it is stored as.
    connect(MemoLoadNote, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = MemoLoadNote->toPlainText();
        auto length = [](const QString& t) { return t.size() + t.count('\n'); };
        if (length(text) <= kLoadNoteLength) return;
        // Characters are dropped from the end until the counted length fits. For example, 125
        // letters and two line breaks, ending in a letter, count 129, so one letter goes.
        int keep = text.size();
        while (keep > 0 && length(text.left(keep)) > kLoadNoteLength) --keep;
        // The blocker keeps setPlainText from firing textChanged and re-entering this handler.
        const QSignalBlocker block(MemoLoadNote);
        MemoLoadNote->setPlainText(text.left(keep));
        MemoLoadNote->moveCursor(QTextCursor::End);
    });

    // Files.
    const char* fileCaptions[3] = {"Test file:", "Gun file:", "Load file:"};
    for (int i = 0; i < 3; ++i) {
        // The test file takes the whole first row (x 4, 508 wide); the gun and load files share
        // the second row at x 4 and 262, 250 wide each.
        const int x = i == 0 ? 4 : (i == 1 ? 4 : 262);
        const int y = i == 0 ? 18 : 39;
        const int w = i == 0 ? 508 : 250;
        caption(files, QString::fromLatin1(fileCaptions[i]), x, y, 58);
        fileLabels_[i] = new QLabel(files);
        fileLabels_[i]->setGeometry(x + 62, y, w - 64, kEditHeight);
        fileLabels_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    // Each bound parameter's entry, found by the object name the binding gives it.
    for (const ParameterBinding& b : ParameterBindings()) {
        auto* field = findChild<QLineEdit*>(QString::fromLatin1(b.setupField));
        // A binding whose setupField names no QLineEdit built above throws, so the page cannot
        // exist with an unbound parameter.
        if (!field) throw std::logic_error(std::string("no setup field ") + b.setupField);
        fields_[b.parameter] = field;
        const Parameter parameter = b.parameter;
        // The parameter is copied into the lambda, and fieldExit's result is what OnFieldExit gets
        // back for this field.
        OnFieldExit(field, [this, parameter] { return fieldExit(parameter); });
    }
    // The note is stored in Windows-1252 as the fields are: refuse what it cannot hold.
    OnFieldExit(MemoLoadNote, [this] {
        std::string bad =
            UnstorableCharText(MemoLoadNote->toPlainText().toStdString(), "this field");
        // An empty result means every character can be stored; otherwise the message is shown and
        // false is returned.
        if (bad.empty()) return true;
        ctx_.prompt.error(bad);
        return false;
    });

    // The order of the page: test, range, weather, gun, load.
    const QWidget* order[] = {
        EditTestName,   EditOperator,  EditTestBay,  EditMuzlToScr1,  EditScr1ToScr3,
        EditMuzlToTrgt, EditTrgtSize,  EditTrgtVel,  EditTemperature, EditHumidity,
        EditAltitude,   EditBaroPress, EditGunName,  EditMfgModel,    EditCaliber,
        EditSerNo,      EditGunMaxROF, EditLoadName, EditBullMfg,     EditBullWgt,
        EditBullStyle,  EditBC,        EditPowder,   EditPowderWgt,   EditLotNumber,
        EditPrimer,     EditBrass,     EditLoad12,   EditLoad13,      MemoLoadNote};
    // Each pair links one widget to the next; the read-only group, date and time entries are left
    // out of the chain.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));

    // Enter runs down the page as Tab does, each field checked as it is left.
    EnterMovesToNextField(this);

    PopupMenuLoadSave = new QMenu(this);
    PopupMenuLoadSave->setObjectName(QStringLiteral("PopupMenuLoadSave"));
    pmLoad = PopupMenuLoadSave->addAction(QStringLiteral("&Load"));
    pmSave = PopupMenuLoadSave->addAction(QStringLiteral("&Save"));
    connect(sbnGunName, &QToolButton::clicked, this,
            [this] { popTemplateMenu(TemplatePanel::Gun, sbnGunName); });
    connect(sbnLoadName, &QToolButton::clicked, this,
            [this] { popTemplateMenu(TemplatePanel::Load, sbnLoadName); });
}

void SetupPage::popTemplateMenu(TemplatePanel panel, QToolButton* button) {
    // Both template buttons share the Load and Save actions, so lastPanel_ records which panel
    // opened the menu.
    lastPanel_ = panel;
    // The menu opens below the button, 48 pixels to the left of it.
    PopupMenuLoadSave->popup(button->mapToGlobal(QPoint(-48, button->height())));
}

QLineEdit* SetupPage::fieldOf(Parameter parameter) const {
    auto it = fields_.find(parameter);
    // A parameter without a bound field gives nullptr; fieldText then returns an empty string and
    // setFieldText does nothing.
    return it == fields_.end() ? nullptr : it->second;
}

std::string SetupPage::fieldText(Parameter parameter) const {
    QLineEdit* f = fieldOf(parameter);
    return f ? f->text().toStdString() : std::string();
}

void SetupPage::setFieldText(Parameter parameter, const std::string& text) {
    if (QLineEdit* f = fieldOf(parameter)) {
        f->setText(Qs(text));
        // Cursor at 0 so a text longer than its edit shows its beginning.
        f->setCursorPosition(0);
    }
}

bool SetupPage::fieldExit(Parameter parameter) {
    const auto r = ctx_.Table.ValidateEntry(parameter, fieldText(parameter), ctx_.prompt);
    // The corrected text goes back into the field even when the value is out of range; that case
    // then returns false before the follow-ups below.
    setFieldText(parameter, r.text);
    if (r.outOfRange) return false;
    // A new test name starts again at group 0.
    if (parameter == Parameter::TestName) EditTestGroup->setText(QStringLiteral("0"));
    const bool distance = parameter == Parameter::MuzlToScr1 ||
                          parameter == Parameter::Scr1ToScr2 ||
                          parameter == Parameter::MuzlToTrgt || parameter == Parameter::TrgtSize;
    // Only the four distance parameters notify onDistancesChanged, and only when a handler is set.
    if (distance && onDistancesChanged) onDistancesChanged();
    return true;
}

// --- The page and the records ---

std::string SetupPage::loadNoteFromScreen() const {
    const QString text = MemoLoadNote->toPlainText();
    if (text.isEmpty()) return {};
    std::string out;
    // Every line, the last included, gets CR LF, so "a\nb" is stored as "a\r\nb\r\n"; an empty
    // note stays empty.
    for (const QString& line : text.split('\n')) out += line.toStdString() + "\r\n";
    return out;
}

void SetupPage::setLoadNote(const std::string& note) {
    QString text = Qs(CrLfToLf(note));
    // Every stored line ends with CR LF; the last one does not open another line on screen.
    if (text.endsWith('\n')) text.chop(1);
    MemoLoadNote->setPlainText(text);
    QTextCursor c = MemoLoadNote->textCursor();
    c.movePosition(QTextCursor::Start);
    // The cursor goes to the start, with the first character selected when the note is not empty.
    if (!text.isEmpty()) c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    MemoLoadNote->setTextCursor(c);
}

double SetupPage::numberFromScreen(Parameter p) const {
    // A field the operator left as the page showed it keeps the stored value exactly: read back
    // from its rounded text, a value shown in metric units would drift at every save.
    const std::string text = Trim(fieldText(p));
    const auto it = shown_.find(p);
    // The stored value is reused only when the trimmed text still equals what partToScreen wrote
    // and the table accepts that value. After any edit, or with a value out of range, the number
    // is parsed from the text instead.
    if (it != shown_.end() && text == it->second.text && ctx_.Table.inRange(p, it->second.stored))
        return it->second.stored;
    return ctx_.Table.ParseParameter(p, text).value;
}

template <typename Record>
void SetupPage::partFromScreen(RecordPart part, Record& rec) {
    for (const ParameterBinding& b : ParameterBindings()) {
        if (b.part != part) continue;
        if (b.number)
            SetStoredNumber(rec, b.parameter, numberFromScreen(b.parameter));
        else
            SetStoredText(rec, b.parameter, Trim(fieldText(b.parameter)));
    }
}

template <typename Record>
void SetupPage::partToScreen(RecordPart part, const Record& rec) {
    for (const ParameterBinding& b : ParameterBindings()) {
        if (b.part != part) continue;
        if (b.number) {
            const double stored = StoredNumber(rec, b.parameter);
            const std::string text = ctx_.Table.FormatParameter(b.parameter, stored);
            setFieldText(b.parameter, text);
            // Remembered so numberFromScreen can return this exact stored value while the field
            // keeps this text.
            shown_[b.parameter] = {text, stored};
        } else
            setFieldText(b.parameter, Trim(StoredText(rec, b.parameter)));
    }
}

void SetupPage::TestRecordFromScreen(TestRecord& rec) {
    rec.RecordId.setRaw(kTestRecordId);
    rec.Deleted = 0;
    partFromScreen(RecordPart::Test, rec);
    // A group that does not parse as an integer is stored as 0.
    rec.GroupNo = static_cast<int16_t>(ParseIntDef(Trim(EditTestGroup->text().toStdString()), 0));
    rec.TestDate = ctx_.CurrentStamp.value;
    GunRecordFromScreen(rec.Gun);
    LoadRecordFromScreen(rec.Load);
    // Flags from index 1 up are cleared; then the first five equipment flags and the five measures
    // in kMeasures are set from the current selections.
    for (int i = 1; i < 10; ++i) rec.EquipFlags[i] = 0;
    for (int i = 1; i < 30; ++i) rec.MeasureFlags[i] = 0;
    for (int i = 0; i < 5; ++i) {
        rec.EquipFlags[i] = ctx_.EquipSel[i];
        MeasureFlag(rec, kMeasures[i]) = ctx_.MeasureSel[i];
    }
}

void SetupPage::TestRecordToScreen(const TestRecord& rec) {
    partToScreen(RecordPart::Test, rec);
    EditTestGroup->setText(QString::number(rec.GroupNo.get()));
    // The date and time shown come from the record's date in the current date format, not from the
    // clock.
    ctx_.CurrentStamp = StampOf(rec.TestDate, ctx_.Settings.DateFormat);
    ShowStamp(ctx_.CurrentStamp);
    // The caption tells an edited record's date apart from an original test date.
    LabelTestDate->setText(rec.Edited ? QStringLiteral("Test Edit:")
                                      : QStringLiteral("Test Date:"));
    GunRecordToScreen(rec.Gun);
    LoadRecordToScreen(rec.Load);
    for (int i = 0; i < 5; ++i) {
        // The record's selections become the program's current equipment and measurement choices.
        ctx_.EquipSel[i] = rec.EquipFlags[i];
        ctx_.MeasureSel[i] = MeasureFlag(rec, kMeasures[i]);
    }
}

void SetupPage::GunRecordFromScreen(GunRecord& gun) {
    gun.RecordId.setRaw(kGunRecordId);
    gun.Deleted = 0;
    partFromScreen(RecordPart::Gun, gun);
}

void SetupPage::GunRecordToScreen(const GunRecord& gun) {
    partToScreen(RecordPart::Gun, gun);
}

void SetupPage::LoadRecordFromScreen(LoadRecord& load) {
    load.RecordId.setRaw(kLoadRecordId);
    load.Deleted = 0;
    partFromScreen(RecordPart::Load, load);
    // The two optional captions are stored with the load, trimmed.
    load.Load12Label = Trim(LabelLoad12->text().toStdString());
    load.Load13Label = Trim(LabelLoad13->text().toStdString());
    load.LoadNote = loadNoteFromScreen();
}

void SetupPage::LoadRecordToScreen(const LoadRecord& load) {
    partToScreen(RecordPart::Load, load);
    // The caption comes from LoadCaption12, which is given the settings as well as the record.
    LabelLoad12->setText(Qs(LoadCaption12(load, ctx_.Settings)));
    LabelLoad13->setText(Qs(LoadCaption13(load, ctx_.Settings)));
    setLoadNote(load.LoadNote.str());
}

void SetupPage::SetDefaultDescription() {
    // Clearing shown_ first makes every number saved from the defaults parse from its text,
    // instead of reusing a value from an earlier record.
    shown_.clear();
    for (const ParameterBinding& b : ParameterBindings())
        setFieldText(b.parameter, b.number ? DefaultNumberText(ctx_.Table, b.parameter) : "");
    setFieldText(Parameter::TestName, DefaultDescription::TestName);
    EditTestGroup->setText(QString::fromLatin1(DefaultDescription::TestGroup));
    setFieldText(Parameter::GunName, DefaultDescription::GunName);
    setFieldText(Parameter::LoadName, DefaultDescription::LoadName);
    MemoLoadNote->clear();
    for (int i = 0; i < 5; ++i) {
        ctx_.EquipSel[i] = DefaultDescription::Equipment[i];
        ctx_.MeasureSel[i] = DefaultDescription::Measurement[i];
    }
    ctx_.Table.activateAll();
}

void SetupPage::StampNow() {
    ctx_.CurrentStamp = tnx::StampNow(ctx_.clock, ctx_.Settings.DateFormat);
    ShowStamp(ctx_.CurrentStamp);
}

void SetupPage::ShowStamp(const Stamp& stamp) {
    EditDate->setText(Qs(stamp.date));
    EditTime->setText(Qs(stamp.time));
}

void SetupPage::ReformatParameters() {
    // Rewrites each number field through CheckParameter, in the table's number-field order. shown_
    // is left as it was, so a field whose text changes here is parsed from that text when saved.
    for (Parameter p : ParameterTable::numberFieldOrder())
        setFieldText(p, ctx_.Table.CheckParameter(p, fieldText(p)).text);
}

double SetupPage::reformatField(Parameter parameter) {
    const ParameterTable& t = ctx_.Table;
    // textToNumber gets the field's text along with the parameter's table default, converted to
    // display units. The result is converted to stored units, shown again in the table's format
    // and returned.
    const double display =
        t.textToNumber(fieldText(parameter), t.toDisplay(parameter, t.entry(parameter).Default));
    const double stored = t.toStored(parameter, display);
    setFieldText(parameter, t.FormatParameter(parameter, stored));
    return stored;
}

void SetupPage::SetFieldsEditable(bool on) {
    editable_ = on;
    // Bound fields are switched by their enabled state, so the disabled palette set in build gives
    // them dark text on grey.
    for (const auto& [n, field] : fields_) field->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{EditTestGroup, EditDate, EditTime,
                                                      MemoLoadNote, sbnCalcHumidity,
                                                      sbnCalcBaroPress, sbnGunName, sbnLoadName})
        w->setEnabled(on);
}

void SetupPage::LockGroupIdentity() {
    // Run after SetFieldsEditable(true) to keep a group's names, template buttons, date, time and
    // EditGunMaxROF fixed; a later SetFieldsEditable(true) enables them again.
    for (QWidget* w : std::initializer_list<QWidget*>{EditTestName, EditTestGroup, EditGunName,
                                                      sbnGunName, EditLoadName, sbnLoadName,
                                                      EditDate, EditTime, EditGunMaxROF})
        w->setEnabled(false);
}

void SetupPage::ShowUnitLabels() {
    const UnitSystem& u = ctx_.Units;
    // All three distance keys and the altitude show LabelDist1; the target size (key small) shows
    // LabelDist3.
    const std::pair<const char*, const std::string*> labels[] = {
        {"dist1", &u.LabelDist1}, {"dist2", &u.LabelDist1},    {"dist3", &u.LabelDist1},
        {"dist4", &u.LabelDist1}, {"small", &u.LabelDist3},    {"vel", &u.LabelVel},
        {"temp", &u.LabelTemp},   {"baro", &u.LabelBaroPress}, {"bulwgt", &u.LabelBulWgt},
        {"wgt1", &u.LabelWgt1}};
    // at() finds each key because build created every one of them through unitOf.
    for (const auto& [key, text] : labels) unitLabels_.at(key)->setText(Qs(*text));
}

void SetupPage::ShowCurrentFiles() {
    const std::string* paths[3] = {&ctx_.Settings.TestFile, &ctx_.Settings.GunFile,
                                   &ctx_.Settings.LoadFile};
    for (int i = 0; i < 3; ++i) {
        QLabel* l = fileLabels_[i];
        const QString full = Qs(*paths[i]);
        // The path is elided to the label's width, and the full path stays in the tooltip.
        l->setText(ElidePath(full, l->fontMetrics(), l->width()));
        l->setToolTip(full);
    }
}

void SetupPage::ShowGroup(int groupNo) {
    EditTestGroup->setText(QString::number(groupNo));
}

void SetupPage::focusField(Parameter parameter) {
    if (QLineEdit* field = fieldOf(parameter)) field->setFocus();
}

void SetupPage::followFileChange(const RecordFileChange& change) {
    // switched and renamed are handled independently; one change may carry both.
    if (change.switched) ShowCurrentFiles();
    if (!change.renamed) return;
    // The description on the page takes the new name where it is one of the renamed records;
    // it may have been edited since it was last copied into the record, so the page's own name
    // and group decide.
    const TestsRenamed& r = *change.renamed;
    bool isNumber = false;
    int pageGroup = EditTestGroup->text().trimmed().toInt(&isNumber);
    // A group box that does not hold a number is passed on as -1.
    if (!isNumber) pageGroup = -1;
    if (SameName(EditTestName->text().toStdString(), r.oldName) &&
        RenameOptionFits(r.option, r.group, pageGroup))
        EditTestName->setText(Qs(r.newName));
}

void SetupPage::sbnCalcHumidityClick() {
    HumidityDialog dlg(ctx_.Table, ctx_.prompt, ctx_.ProgramFolder + kWetBulbTableFileName,
                       EditTemperature->text(), unitLabels_.at("temp")->text(), window());
    // The dialog is given the temperature text and its unit label, and the humidity field changes
    // only when the dialog is accepted.
    if (dlg.exec() == QDialog::Accepted) EditHumidity->setText(dlg.humidityText());
}

void SetupPage::sbnCalcBaroPressClick() {
    PressureDialog dlg(ctx_.Table, ctx_.prompt, EditAltitude->text(),
                       unitLabels_.at("dist4")->text(), unitLabels_.at("baro")->text(), window());
    // As with humidity: the altitude text and the altitude and pressure unit labels go in, and the
    // field changes only on Accept.
    if (dlg.exec() == QDialog::Accepted) EditBaroPress->setText(dlg.pressureText());
}

}  // namespace tnx
