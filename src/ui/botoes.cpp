#include "botoes.h"

QToolButton* botaoPlano(QWidget* parent, const char* objectName, const QString& caption,
                        QStyle::StandardPixmap picture, QSize size)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setText(caption);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setIconSize(QSize(32, 32).boundedTo(size - QSize(8, 24)));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFixedSize(size);
    return b;
}
