#pragma once
// The GET BURST DATA panel: a raised yellow panel across the grid area of the testing page that
// takes the burst over. Operators at the bench wear gloves and work from the keyboard, so besides
// a click the panel takes the focus when it appears and answers Enter and Space, and F9 anywhere
// on the testing page does the same while the panel is shown.

#include <QLabel>
#include <functional>

namespace tnx {

class ReadBurstPanel : public QLabel {
  public:
    // `page` is the testing page that holds the panel (and the F9 shortcut).
    ReadBurstPanel(QWidget* page, std::function<void()> onTake);

    // Shows the panel on top of the grid with the focus, or hides it.
    void showPanel(bool on);

  protected:
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void take();

    std::function<void()> onTake_;
};

}  // namespace tnx
