/*
 * Builds the rename dialog's widgets in the constructor. FormActivate then checks the browser's
 * pick against the file and fills in its name and group. Clicking an option updates the new-group
 * text from that group. bbnRenameClick renames through the record gate. On success it updates the
 * current description, announces the change and starts the close timer. On a changed file it
 * records the fact and rejects the dialog.
 */
#include "app/rename_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/cp1252.h"
#include "core/text_util.h"
#include "display/colors.h"
#include "library/record_gate.h"

namespace tnx {

RenameDialog::RenameDialog(AppContext& ctx, std::string path, PickedRecord pick, QWidget* parent)
    : QDialog(parent), ctx_(ctx), path_(std::move(path)), pick_(std::move(pick)) {
    setObjectName(QStringLiteral("TFormRename"));
    setWindowTitle(QStringLiteral("Rename Tests"));
    auto* grid = new QGridLayout(this);
    // Each field gets an object name, so it can be found by that name.
    auto edit = [this](const char* name, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        return e;
    };
    EditCurrName = edit("EditCurrName", true);
    EditCurrGroup = edit("EditCurrGroup", true);
    EditNewName = edit("EditNewName", false);
    // The new group is never typed; RadioGroupOptionsClick fills it from the chosen option.
    EditNewGroup = edit("EditNewGroup", true);
    EditNewName->setMaxLength(30);
    EditCurrName->setMinimumWidth(240);
    EditCurrGroup->setMaximumWidth(70);
    EditNewGroup->setMaximumWidth(70);
    grid->addWidget(new QLabel(QStringLiteral("Group")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Selected Test: ")), 1, 0);
    grid->addWidget(EditCurrName, 1, 1);
    grid->addWidget(EditCurrGroup, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("New Name: ")), 2, 0);
    grid->addWidget(EditNewName, 2, 1);
    grid->addWidget(EditNewGroup, 2, 2);

    RadioGroupOptions = new QGroupBox(QStringLiteral(" Rename Options "), this);
    RadioGroupOptions->setObjectName(QStringLiteral("RadioGroupOptions"));
    auto* v = new QVBoxLayout(RadioGroupOptions);
    // Button i stands for RenameOption i. option() casts the checked index back, so the order of
    // the buttons is the order of the enum.
    for (int i = 0; i < 4; ++i) {
        Options[i] = new QRadioButton(Qs(RenameOptionText(static_cast<RenameOption>(i))));
        v->addWidget(Options[i]);
        connect(Options[i], &QRadioButton::clicked, this, [this, i] { RadioGroupOptionsClick(i); });
    }
    Options[0]->setChecked(true);
    grid->addWidget(RadioGroupOptions, 3, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    bbnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bbnRename = new QPushButton(QStringLiteral("Rename"), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnRename->setObjectName(QStringLiteral("bbnRename"));
    buttons->addStretch(1);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnRename);
    grid->addLayout(buttons, 4, 0, 1, 3);
    // The operator comes to type a new name: the caret starts there and Enter renames. The
    // read-only fields are for reading, not stops on the way.
    bbnRename->setDefault(true);
    bbnCancel->setAutoDefault(false);
    // With these fields out of the tab order, focus moves only among the new name, the options and
    // the buttons.
    for (QLineEdit* e : {EditCurrName, EditCurrGroup, EditNewGroup}) e->setFocusPolicy(Qt::NoFocus);
    EditNewName->setFocus();
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnRename, &QPushButton::clicked, this, [this] { bbnRenameClick(); });

    // A single shot: the dialog accepts itself kCloseDelayMs after a successful rename starts the
    // timer.
    TimerClose = new QTimer(this);
    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    TimerClose->setSingleShot(true);
    TimerClose->setInterval(kCloseDelayMs);
    connect(TimerClose, &QTimer::timeout, this, &QDialog::accept);
}

bool RenameDialog::FormActivate() {
    // A pick with no record number skips the check and leaves the fields empty, yet still reports
    // success.
    if (pick_.RecordNo <= 0) return true;
    // The browser's pick is checked against the file before its name is offered for renaming;
    // the record then holds the listed name and group.
    ctx_.Codes.FileErrorState = FileError::None;
    // A failed check returns before any field is filled.
    if (!CheckPicks(ctx_.Files, RecordKind::Test, path_, {pick_})) return false;
    group_ = pick_.GroupNo;
    // The stored name is cp1252 text and is converted for display.
    EditCurrName->setText(Qs(cp1252ToUtf8(pick_.StoredName)));
    EditCurrGroup->setText(QString::number(group_));
    // The new group starts equal to the current one, matching the first option, which is checked
    // again here.
    EditNewGroup->setText(QString::number(group_));
    Options[0]->setChecked(true);
    return true;
}

RenameOption RenameDialog::option() const {
    // This returns the index of the checked button. SelectedGroup is only a fallback for when none
    // is checked.
    for (int i = 0; i < 4; ++i)
        if (Options[i]->isChecked()) return static_cast<RenameOption>(i);
    return RenameOption::SelectedGroup;
}

void RenameDialog::RadioGroupOptionsClick(int option) {
    Options[option]->setChecked(true);
    EditNewGroup->setText(Qs(RenameNewGroupText(static_cast<RenameOption>(option), group_)));
}

void RenameDialog::bbnRenameClick() {
    // The button is disabled, and pending events are run so it shows as disabled while the gate
    // works.
    bbnRename->setEnabled(false);
    QApplication::processEvents();
    // The old name is the one FormActivate showed, trimmed as the new name is.
    const std::string oldName = Trim(EditCurrName->text().toStdString());
    const std::string newName = Trim(EditNewName->text().toStdString());
    // The gate renames the picked record itself, not the first record of its name and group,
    // after checking under its writer lock that it still holds what was listed.
    const GateOutcome o = RecordGate(ctx_.Files).Rename(path_, pick_, newName, option());
    // Done closes the dialog through the timer. FileChanged rejects it at once. Any other result
    // re-enables the button and keeps the dialog open for another try.
    if (o.result == GateResult::Done) {
        updateDescription(oldName, newName);
        ctx_.prompt.message(MessageKind::Information, kRenameCompletedText, Buttons::Close);
        TimerClose->start();
    } else if (o.result == GateResult::FileChanged) {
        // The caller reads this through fileChanged() after the dialog returns rejected.
        fileChanged_ = true;
        bbnRename->setEnabled(true);
        reject();
        return;
    }
    bbnRename->setEnabled(true);
}

void RenameDialog::updateDescription(const std::string& oldName, const std::string& newName) {
    const RenameOption opt = option();
    TestRecord& rec = *ctx_.Test;
    // The current description takes the new name only when its name matches the old one and
    // RenameOptionFits says its group is among those this option renamed.
    if (SameName(rec.TestName.str(), oldName) && RenameOptionFits(opt, group_, rec.GroupNo))
        rec.TestName = newName;
    // The notice carries the rename itself, so the windows following record file changes can apply
    // it too.
    ctx_.FileEvents.changed(RecordFileChange{RecordKind::Test, path_, false,
                                             TestsRenamed{oldName, newName, opt, group_}});
}

}  // namespace tnx
