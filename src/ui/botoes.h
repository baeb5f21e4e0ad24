#pragma once
// The flat picture buttons of the launcher strips and the workbench panels:
// a picture above the caption, no frame until the mouse is over it.

#include <QSize>
#include <QStyle>
#include <QToolButton>

QToolButton* botaoPlano(QWidget* parent, const char* objectName, const QString& caption,
                        QStyle::StandardPixmap picture, QSize size = QSize(75, 60));
