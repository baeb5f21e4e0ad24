/*
 * Helpers shared by the workbook writers. They turn the program's display formats into spreadsheet
 * format codes, tell which QVariants hold numbers and give their text, and make sheet names
 * acceptable. grava picks the writer from the file's extension and has it write a temporary file,
 * which replaces the destination only on success.
 */
#include "planilha.h"

#include "arquivodestino.h"
#include "decimal.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace Intercambio {

QString FormatoNumero::codigo() const
{
    // {2,true} gives "#,##0.00", {6,false} gives "0.000000" and {0,false} gives "0".
    QString c = milhar ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (casas > 0)
        c += u'.' + QString(casas, u'0');
    return c;
}

std::optional<FormatoNumero> FormatoNumero::deFmt(const QString& formato)
{
    QString f = formato;
    const bool milhar = f.startsWith(u',');
    if (milhar)
        f.remove(0, 1);
    const qsizetype ponto = f.indexOf(u'.');
    const QString inteiros = ponto < 0 ? f : f.left(ponto), casas = ponto < 0 ? QString() : f.mid(ponto + 1);
    const auto soZeros = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c == u'0'; });
    };
    // ",0.00" gives milhar, "0" and "00", so {2,true}. Refused: "" and ".00" (no integer part),
    // "0." (a point with no places), and "#,##0" (not all zeros).
    if (inteiros.isEmpty() || !soZeros(inteiros) || !soZeros(casas) || (ponto >= 0 && casas.isEmpty()))
        return std::nullopt;
    return FormatoNumero{int(casas.size()), milhar};
}

FormatoNumero FormatoNumero::padrao(const QVariant& numero)
{
    // Fractional types show cents with grouping; any other type, integers included, gets
    // {0,false}.
    if (numero.typeId() == QMetaType::Double || numero.typeId() == QMetaType::Float
        || numero.metaType() == QMetaType::fromType<Decimal>())
        return FormatoNumero{2, true};
    return FormatoNumero{0, false};
}

QList<QList<Celula>> linhasDeTexto(const QString& texto)
{
    QList<QList<Celula>> linhas;
    // Each '\n' splits, so "a\n\nb" gives three rows with the middle one empty, and a trailing
    // newline gives an empty last row.
    for (const QString& l : texto.split(u'\n'))
        linhas << QList<Celula>{Celula{l.isEmpty() ? QVariant() : QVariant(l)}};
    return linhas;
}

std::optional<double> numeroDe(const QVariant& valor)
{
    if (valor.metaType() == QMetaType::fromType<Decimal>())
        return valor.value<Decimal>().toDouble();
    // Only these types count as numbers; text holding digits, booleans and dates do not.
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return valor.toDouble();
    default: return std::nullopt;
    }
}

QString textoDoNumero(const QVariant& valor)
{
    if (valor.metaType() == QMetaType::fromType<Decimal>())
        return valor.value<Decimal>().toPlainText();
    // Fifteen significant digits, so 0.1 is written as "0.1" rather than its full binary
    // expansion.
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float)
        return QString::number(valor.toDouble(), 'g', 15);
    return valor.toString();
}

QString nomeDeFolha(const QString& nome, const QStringList& usados)
{
    QString base;
    for (QChar c : nome)
        base += QStringLiteral("[]:*?/\\").contains(c) || c.category() == QChar::Other_Control ? u'-' : c;
    base = base.trimmed();
    // a name may not begin or end with an apostrophe
    while (base.startsWith(u'\''))
        base.remove(0, 1);
    while (base.endsWith(u'\''))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("Planilha");
    const auto livre = [&usados](const QString& n) { return !usados.contains(n, Qt::CaseInsensitive); };
    QString n = base.left(31);
    // A taken name gets " (2)", " (3)" and so on, with the base cut so the whole stays at 31
    // characters: a 40-character base gives its first 27 characters plus " (2)".
    for (int i = 2; !livre(n); ++i) {
        const QString sufixo = QStringLiteral(" (%1)").arg(i);
        n = base.left(31 - sufixo.size()) + sufixo;
    }
    return n;
}

std::unique_ptr<Escritor> escritorPara(const QString& caminho)
{
    const QString extensao = QFileInfo(caminho).suffix().toLower();
    if (extensao == u"xlsx")
        return escritorXlsx();
    if (extensao == u"ods")
        return escritorOds();
    return nullptr;
}

QString grava(const Pasta& pasta, const QString& caminho)
{
    const std::unique_ptr<Escritor> escritor = escritorPara(caminho);
    if (!escritor)
        return QStringLiteral("o arquivo deve terminar em .xlsx ou .ods: %1").arg(QDir::toNativeSeparators(caminho));
    return ArquivoDestino::gravaPorTemporario(caminho, [&](QTemporaryFile& tmp) {
        tmp.close(); // the writer writes it by its name
        const QString erro = escritor->grava(pasta, tmp.fileName());
        // An empty error passes through as success; any other message has the destination path put
        // in front of it for the user.
        return erro.isEmpty() ? erro
                              : QStringLiteral("erro ao gravar %1: %2").arg(QDir::toNativeSeparators(caminho), erro);
    });
}

} // namespace Intercambio
