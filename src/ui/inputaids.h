#pragma once
// Application-wide input aids, installed once on the application object:
// - focus colour: the focused text, number, date, list or combo field gets a light blue background;
// - key navigation: Enter and Down move to the next field, Esc and Up to the previous one
//   (list boxes and radio buttons only react to Enter and Esc; multi-line texts, open combo
//   boxes and push buttons keep their keys). A field with the property "qdxTrataEnter" set
//   gets Enter itself;
// - help: F1 shows the topic of the nearest "helpContext" property from the focused widget up.

#include <QColor>
#include <QObject>
#include <functional>

class QWidget;

class InputAids : public QObject {
    Q_OBJECT
public:
    static inline const QColor FocusColor{240, 251, 255};   // 16776176

    explicit InputAids(QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Shows help topic n; the application installs its help window here.
    std::function<void(int context, QWidget* from)> mostraAjuda;

    static int contextoDeAjuda(const QWidget* w);   // 0 when none up the parent chain

private:
    static bool isColoured(const QWidget* w);
};
