#include "modal.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

void onNextModal(std::function<void(QWidget*)> f)
{
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, before, f] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == before)
            return;
        timer->stop();
        timer->deleteLater();
        f(w);
    });
    timer->start();
}
