/*
 * Lets the operator pick one name from those read out of a test file. ShowNameList reads the names
 * under a wait cursor, then shows the dialog modally and returns its choice.
 */
#include "utilities/name_list_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tnx {

NameListDialog::NameListDialog(NameListMode mode, const std::vector<std::string>& names,
                               QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(NameListCaption(mode)));
    setFixedSize(250, 320);
    auto* label = new QLabel(QStringLiteral("Select a Name"), this);
    label->setGeometry(12, 8, 226, 20);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBoxNames"));
    list_->setGeometry(12, 30, 226, 240);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Names are listed in the order given. Single selection means at most one can be chosen.
    for (const std::string& n : names) list_->addItem(QString::fromStdString(n));
    label->setBuddy(list_);
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setGeometry(38, 282, 80, 26);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setGeometry(132, 282, 80, 26);
    connect(ok_, &QPushButton::clicked, this, &NameListDialog::bbnOKClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &NameListDialog::bbnOKClick);
    list_->setFocus();
}

// Both OK and a double-click come here. With nothing selected the dialog closes as Cancel would,
// and chosen_ is left as it was.
void NameListDialog::bbnOKClick() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (!selected.isEmpty()) {
        chosen_ = selected.front()->text().toStdString();
        accept();
    } else {
        reject();
    }
}

std::optional<std::string> ShowNameList(RecordFiles& files, const std::string& testFile,
                                        NameListMode mode, QWidget* parent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<std::string> names = ListNamesInTestFile(files, testFile, mode);
    // The cursor is restored before exec(), so the dialog itself shows the normal cursor.
    QApplication::restoreOverrideCursor();
    NameListDialog dlg(mode, names, parent);
    dlg.exec();
    // An empty name list still shows the dialog; OK then rejects.
    return dlg.chosen();
}

}  // namespace tnx
