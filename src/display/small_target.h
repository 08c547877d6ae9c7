#pragma once
// The small target of the testing page: the whole acoustic target at 145 x 145 pixels with a
// marker for every impact inside it, and the magnified area of the target window outlined while
// that window is open.

#include <QWidget>
#include <optional>

#include "display/target_view.h"

namespace tnx {

struct DisplayContext;

class SmallTarget : public QWidget {
    Q_OBJECT
  public:
    explicit SmallTarget(DisplayContext& context, QWidget* parent = nullptr);

    // The shots drawn are 1..shots of the current record.
    void setShotCount(int shots) { shots_ = shots; }
    // The magnified area to outline, or none while the target window is closed.
    void setOutline(std::optional<InchArea> area) { outline_ = area; }

    // Paints the target as the page shows it.
    void paintTo(QPainter& painter) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    DisplayContext& ctx_;
    int shots_ = 0;
    std::optional<InchArea> outline_;
};

}  // namespace tnx
