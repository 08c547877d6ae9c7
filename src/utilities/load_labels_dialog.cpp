/*
 * Builds the optional labels dialog at fixed positions: a green heading bar, the explanation, two
 * label rows filled from the settings, and OK and Cancel. The settings are held by reference and
 * written only through store(), which OK calls before accepting. Cancel rejects and leaves them
 * untouched.
 */
#include "utilities/load_labels_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/program_settings.h"

namespace tnx {

LoadLabelsDialog::LoadLabelsDialog(ProgramSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      settings_(settings) {
    setObjectName(QStringLiteral("TFormLoadOptions"));
    setWindowTitle(QStringLiteral("Optional Labels"));
    setFixedSize(368, 216);

    auto* heading = new QLabel(QStringLiteral("Enter Labels For Optional Load Parameters"), this);
    heading->setGeometry(0, 0, 368, 28);
    heading->setAlignment(Qt::AlignCenter);
    // Without autoFillBackground the label would not paint the green Window colour set below.
    heading->setAutoFillBackground(true);
    QPalette pal = heading->palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 0));
    pal.setColor(QPalette::WindowText, Qt::white);
    heading->setPalette(pal);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    auto* text = new QLabel(
        QStringLiteral("These labels become the default that will be saved as part of new tests, "
                       "but existing tests retain their original labels.  Thus, new labels will "
                       "only be seen with new tests.  These labels appear just above the Load "
                       "Note."),
        this);
    text->setWordWrap(true);
    text->setGeometry(14, 34, 340, 74);

    // Builds one row and returns its box: a right-aligned caption, the box named after its
    // settings field, and a trailing colon label.
    auto row = [this](int y, const QString& caption, const char* name, const std::string& value) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(20, y, 160, 23);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(186, y, 134, 23);
        // kLoadLabelLength is the capacity of the load record's label field, so a label typed here
        // always fits a record.
        edit->setMaxLength(kLoadLabelLength);
        // A stored label longer than a box holds is shown cut (the settings reader cuts it too).
        edit->setText(QString::fromStdString(value).left(kLoadLabelLength));
        auto* colon = new QLabel(QStringLiteral(":"), this);
        colon->setGeometry(324, y, 10, 23);
        return edit;
    };
    EditLoadLabel12 =
        row(114, QStringLiteral("Optional Load Label 1:"), "EditLoadLabel12", settings.LoadLabel12);
    EditLoadLabel13 =
        row(144, QStringLiteral("Optional Load Label 2:"), "EditLoadLabel13", settings.LoadLabel13);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setGeometry(98, 180, 80, 26);
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setGeometry(190, 180, 80, 26);
    // store() runs before accept(), so the settings already hold the new labels when exec()
    // returns Accepted.
    connect(okButton, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void LoadLabelsDialog::store() {
    // Leading and trailing blanks are dropped, so a box holding only spaces stores an empty label.
    settings_.LoadLabel12 = EditLoadLabel12->text().trimmed().toStdString();
    settings_.LoadLabel13 = EditLoadLabel13->text().trimmed().toStdString();
}

}  // namespace tnx
