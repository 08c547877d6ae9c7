#pragma once
// A pair of arrow buttons that step a position between a minimum and a maximum, reporting each
// step: the hole-size control of the target window. Its value is shown by a label beside it.

#include <QWidget>

class QToolButton;

namespace tnx {

class UpDown : public QWidget {
    Q_OBJECT
  public:
    UpDown(int minimum, int maximum, int position, QWidget* parent = nullptr);

    int position() const { return position_; }
    // Sets the position (kept within the range) without reporting it.
    void setPosition(int position);
    void stepBy(int steps);

  signals:
    // The operator stepped the position.
    void clicked();

  private:
    int minimum_, maximum_, position_;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace tnx
