#pragma once
// The frame shared by the two weather calculators of the setup page: a fixed dialog without
// title-bar buttons, client 287 x 168, Arial 13 pixels, a line of explanation, two entry rows
// each followed by its unit, and "&OK" (default) and "&Cancel".

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tnx {

class CalculatorDialog : public QDialog {
  public:
    struct Row {
        QString label;       // "Dry Bulb Temperature:"
        QString objectName;  // "EditDryBulb"
        QString unit;        // unit label shown after the box
    };

    CalculatorDialog(const QString& caption, const QString& text, const Row& first,
                     const Row& second, QWidget* parent);

    QLineEdit* firstEdit() const { return edit1_; }
    QLineEdit* secondEdit() const { return edit2_; }
    QLabel* firstUnit() const { return unit1_; }
    QLabel* secondUnit() const { return unit2_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // "&OK": the calculator's own check and result; closes the dialog when it succeeds.
    virtual void bbnOKClick() = 0;

  private:
    QLineEdit* edit1_;
    QLineEdit* edit2_;
    QLabel* unit1_;
    QLabel* unit2_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace tnx
