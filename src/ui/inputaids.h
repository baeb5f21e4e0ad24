#pragma once
// Application-wide input aids, installed once on the application object:
// - focus colour: the focused text, number, date, list or combo field gets a light blue
//   background; leaving, it gets back the colour of its state (read-only or editable);
// - key navigation: Enter and Down move to the next field, Esc and Up to the previous one
//   (list boxes and radio buttons only react to Enter and Esc; multi-line texts and open
//   combo boxes keep their keys). A field with the property "qdxTrataEnter" set gets Enter
//   itself; a window with the property "qdxEscCancela" set gets Esc (it cancels there);
// - buttons: Enter presses the focused button, as Space does; a button reached from the
//   keyboard shows its focus (a flat picture button shows its frame);
// - help: F1 shows the topic of the nearest "helpContext" property from the focused widget up.
// Qt's own dialogs (files, printing, message boxes) are left to Qt's own keys and colours.

#include <QColor>
#include <QObject>
#include <functional>

class QWidget;

class InputAids : public QObject {
    Q_OBJECT
public:
    static inline const QColor FocusColor{240, 251, 255}; // 16776176

    explicit InputAids(QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Shows help topic n; the application installs its help window here.
    std::function<void(int context, QWidget* from)> mostraAjuda;

    static int contextoDeAjuda(const QWidget* w); // 0 when none up the parent chain

private:
    static bool isColoured(const QWidget* w);
};
