#include "acha.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QTest>

namespace acha_detalhe {

void falta(const QObject* raiz, const QString& nome, const char* tipo, const std::source_location& onde)
{
    QString em = QStringLiteral("nenhuma janela (ponteiro nulo)");
    if (raiz) {
        em = QString::fromLatin1(raiz->metaObject()->className());
        if (!raiz->objectName().isEmpty())
            em += QStringLiteral(" \"%1\"").arg(raiz->objectName());
    }
    const QByteArray texto =
        QStringLiteral("%1 \"%2\" não encontrado em %3").arg(QString::fromUtf8(tipo), nome, em).toUtf8();
    QTest::qFail(texto.constData(), onde.file_name(), int(onde.line()));
}

namespace {

QList<QObject*>& substitutos()
{
    static QList<QObject*> s;
    return s;
}

// With the application, while widgets can still be deleted.
void apagaSubstitutos()
{
    qDeleteAll(substitutos());
    substitutos().clear();
}

} // namespace

void guarda(QObject* substituto)
{
    if (substitutos().isEmpty())
        qAddPostRoutine(apagaSubstitutos);
    substitutos() << substituto;
}

} // namespace acha_detalhe

bool clica(const QObject* raiz, const QString& nome, std::source_location onde)
{
    // findChild<QObject*> takes the first descendant with the name, whatever its type, so a
    // same-named object that is neither a button nor an action counts as a miss here.
    QObject* o = raiz ? raiz->findChild<QObject*>(nome) : nullptr;
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->click();
        return true;
    }
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->trigger();
        return true;
    }
    acha_detalhe::falta(raiz, nome, "botão ou ação", onde);
    return false;
}
