#pragma once
// The magnified image of the target window: white face, silver scale grid, one bullet hole per
// drawn shot (the selected one lime, on top), the red "X" at the group centre and, when asked for,
// the CEP 50 % and 90 % circles about it. Holes answer a click with their shot number and show
// "Shot n" as their hint.

#include <QWidget>
#include <optional>
#include <vector>

#include "display/target_view.h"

namespace tnx {

class MagnifiedTarget : public QWidget {
    Q_OBJECT
  public:
    explicit MagnifiedTarget(QWidget* parent = nullptr);

    struct Hole {
        int shot = 0;
        QPoint centre;  // pixels in the image
    };
    struct Scene {
        std::vector<Hole> holes;  // shot order
        int holeDiameter = 15;
        GridLines grid;
        std::optional<QPoint> centreLabel;  // top-left of the "X"
        QString centreHint;
        // The circles within which half and nine tenths of the shots are expected to fall
        // (setting ShowCepCircles), about the group centre; pixels.
        struct CepCircles {
            QPoint centre;
            double radius50 = 0, radius90 = 0;
        };
        std::optional<CepCircles> cep;
    };

    void setScene(Scene scene);
    const Scene& scene() const { return scene_; }
    // The selected shot is drawn lime and in front of the others; 0 for none.
    void setSelectedShot(int shot);
    int selectedShot() const { return selected_; }
    // A plain silver face (before the first drawing).
    void clearScene();

    // The shot of the front-most hole at a pixel, 0 when there is none.
    int holeAt(QPoint pixel) const;
    // The rectangle a hole of the scene occupies.
    QRect holeRect(const Hole& hole) const;
    QRect centreLabelRect() const;

  signals:
    void holeClicked(int shot);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    Scene scene_;
    int selected_ = 0;
    bool drawn_ = false;
};

}  // namespace tnx
