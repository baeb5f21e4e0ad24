/*
 * The About dialog, whose logo button hands its focus to Panel1 through an event filter.
 */
#pragma once
// About window.

#include <QDialog>

class QFrame;
class QToolButton;

class TfSobre : public QDialog {
    Q_OBJECT
public:
    explicit TfSobre(QWidget* parent = nullptr);
    QFrame* Panel1;
    QToolButton* btnLogo;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};
