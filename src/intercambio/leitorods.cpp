// The .ods reader: the sheets are the table:table elements of content.xml, read as it
// unpacks. Rows and cells repeated by a count are taken as the count says, except the empty
// ones: LibreOffice closes a sheet with a million empty rows written as one.
#include "leitorinterno.h"

#include <QRegularExpression>

namespace Intercambio::Leitura {

namespace {

const QString Conteudo = QStringLiteral("content.xml");
const QString Office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString Table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString Text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString Calcext = QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

int repeticoes(const QXmlStreamAttributes& a, QLatin1String nome)
{
    bool ok = false;
    const int n = a.value(Table, nome).toInt(&ok);
    return ok && n > 1 ? n : 1;
}

// What a formula shows when it fails, in English and in Portuguese.
bool textoDeErro(const QString& t)
{
    static const QRegularExpression erro(
        QStringLiteral("^(Err:\\d+|#(DIV/0!|VALUE!|VALOR!|NAME\\?|NOME\\?|N/A|N/D|REF!|NUM!|NULL!|NULO!))$"));
    return erro.match(t).hasMatch();
}

// "PT10H30M00S" as "10:30:00".
QString hora(const QString& duracao)
{
    static const QRegularExpression d(QStringLiteral("^PT?(\\d+)H(\\d+)M(\\d+)(?:[.,]\\d+)?S$"));
    const QRegularExpressionMatch m = d.match(duracao);
    if (!m.hasMatch())
        return duracao;
    return QStringLiteral("%1:%2:%3")
        .arg(m.captured(1).toInt(), 2, 10, QLatin1Char('0'))
        .arg(m.captured(2).toInt(), 2, 10, QLatin1Char('0'))
        .arg(m.captured(3).toInt(), 2, 10, QLatin1Char('0'));
}

// The text of the text:p or text:h the reader is on: text:s stands for spaces, text:tab
// and text:line-break for theirs; notes and comments are not the cell's text.
QString paragrafo(XmlDaEntrada& x)
{
    QXmlStreamReader& xml = x.xml();
    QString t;
    for (int nivel = 1; nivel > 0;) {
        switch (x.proximo()) {
        case QXmlStreamReader::Characters: t += xml.text(); break;
        case QXmlStreamReader::EndElement: --nivel; break;
        case QXmlStreamReader::StartElement:
            if (xml.name() == u"s") {
                bool ok = false;
                const int n = xml.attributes().value(Text, QLatin1String("c")).toInt(&ok);
                t += QString(ok ? std::clamp(n, 1, 1000) : 1, u' ');
            } else if (xml.name() == u"tab") {
                t += u'\t';
            } else if (xml.name() == u"line-break") {
                t += u'\n';
            } else if (xml.name() == u"annotation" || xml.name() == u"note") {
                x.pulaElemento();
                break;
            }
            ++nivel;
            break;
        default: break;
        }
    }
    return t;
}

// The table:table-cell or table:covered-table-cell the reader is on, read to its end.
CelulaLida celula(XmlDaEntrada& x)
{
    using T = CelulaLida::Tipo;
    QXmlStreamReader& xml = x.xml();
    const bool coberta = xml.name() == u"covered-table-cell";
    const QXmlStreamAttributes a = xml.attributes();
    QStringList paragrafos;
    for (int nivel = 1; nivel > 0;) {
        const QXmlStreamReader::TokenType t = x.proximo();
        if (t == QXmlStreamReader::EndElement)
            --nivel;
        else if (t == QXmlStreamReader::StartElement && (xml.name() == u"p" || xml.name() == u"h"))
            paragrafos << paragrafo(x);
        else if (t == QXmlStreamReader::StartElement)
            x.pulaElemento();
    }
    if (coberta)
        return {T::Mesclada, {}};
    const QString texto = paragrafos.join(u'\n');
    const QStringView tipo = a.value(Office, QLatin1String("value-type"));
    const bool formula = a.hasAttribute(Table, QLatin1String("formula"));
    if (a.value(Calcext, QLatin1String("value-type")) == u"error"
        || (formula && tipo == u"string" && textoDeErro(texto)))
        return {T::Erro, texto};
    if (tipo == u"float" || tipo == u"percentage" || tipo == u"currency") {
        const QString valor = a.value(Office, QLatin1String("value")).toString();
        if (!valor.isEmpty())
            return {T::Numero, valor};
    } else if (tipo == u"date") {
        return {T::Data, a.value(Office, QLatin1String("date-value")).toString()};
    } else if (tipo == u"time") {
        return {T::Data, hora(a.value(Office, QLatin1String("time-value")).toString())};
    } else if (tipo == u"boolean") {
        const QStringView b = a.value(Office, QLatin1String("boolean-value"));
        return {T::Texto, b == u"true" ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO")};
    } else if (tipo == u"string") {
        // a formula's empty text ("" from an IF) leaves the cell empty
        return texto.isEmpty() ? CelulaLida{} : CelulaLida{T::Texto, texto};
    } else if (!formula && !texto.isEmpty()) {
        return {T::Texto, texto};
    }
    // a formula the file carries no value for
    if (formula)
        return {T::Erro, texto.isEmpty() ? QStringLiteral("fórmula sem valor calculado") : texto};
    return {};
}

// The cells of the table:table-row the reader is on, up to its end; the empty ones repeated
// at its end are not spelled out.
QList<CelulaLida> linha(XmlDaEntrada& x)
{
    QXmlStreamReader& xml = x.xml();
    QList<CelulaLida> celulas;
    qsizetype vazias = 0;
    for (;;) {
        const QXmlStreamReader::TokenType t = x.proximo();
        if (t == QXmlStreamReader::EndElement && xml.name() == u"table-row")
            return celulas;
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() != u"table-cell" && xml.name() != u"covered-table-cell") {
            x.pulaElemento();
            continue;
        }
        const int n = repeticoes(xml.attributes(), QLatin1String("number-columns-repeated"));
        const CelulaLida c = celula(x);
        if (c.tipo == CelulaLida::Tipo::Vazia) {
            vazias = std::min<qsizetype>(vazias + n, ColunasMaximas);
            continue;
        }
        const qsizetype ate = std::min<qsizetype>(celulas.size() + vazias + n, ColunasMaximas);
        celulas.resize(std::min<qsizetype>(celulas.size() + vazias, ColunasMaximas));
        vazias = 0;
        while (celulas.size() < ate)
            celulas << c;
    }
}

class LeitorOds : public Leitor {
public:
    explicit LeitorOds(std::unique_ptr<Zip> zip) : m_zip(std::move(zip))
    {
        // The names are on the tables' elements, all through the part. The rows with a value
        // are counted on the way, so that reading a sheet too long fails at once.
        XmlDaEntrada x(*m_zip, Conteudo, LimiteFolha);
        QXmlStreamReader& xml = x.xml();
        qint64 comValor = 0;
        int repetida = 1;
        bool temValor = false;
        for (QXmlStreamReader::TokenType t = x.proximo(); t != QXmlStreamReader::EndDocument; t = x.proximo()) {
            if (t == QXmlStreamReader::StartElement) {
                const QXmlStreamAttributes a = xml.attributes();
                if (xml.name() == u"table") {
                    m_nomes << a.value(Table, QLatin1String("name")).toString();
                    comValor = 0;
                } else if (xml.name() == u"table-row") {
                    repetida = repeticoes(a, QLatin1String("number-rows-repeated"));
                    temValor = false;
                } else if (xml.name() == u"table-cell") {
                    temValor = temValor || a.hasAttribute(Office, QLatin1String("value-type"));
                }
            } else if (t == QXmlStreamReader::EndElement) {
                if (xml.name() == u"table-row" && temValor)
                    comValor += repetida;
                else if (xml.name() == u"table")
                    m_longas << (comValor > LinhasMaximas + 1);
            }
        }
    }

    QString descricao() const override { return QStringLiteral("Planilha OpenDocument (.ods)"); }
    QStringList folhas() const override { return m_nomes; }

    void le(int folha, const std::function<bool(int, const QList<CelulaLida>&)>& porLinha) override
    {
        if (folha < 0 || folha >= m_nomes.size())
            semAFolha(m_zip->caminho(), folha);
        if (m_longas.value(folha))
            linhasDemais();
        XmlDaEntrada x(*m_zip, Conteudo, LimiteFolha);
        QXmlStreamReader& xml = x.xml();
        for (int indice = 0;;) {
            const QXmlStreamReader::TokenType t = x.proximo();
            if (t == QXmlStreamReader::EndDocument)
                return;
            if (t != QXmlStreamReader::StartElement || xml.name() != u"table")
                continue;
            if (indice++ < folha) {
                x.pulaElemento();
                continue;
            }
            leTabela(x, porLinha);
            return;
        }
    }

private:
    static void leTabela(XmlDaEntrada& x, const Linhas::PorLinha& porLinha)
    {
        QXmlStreamReader& xml = x.xml();
        Linhas linhas(porLinha);
        int numero = 0;
        for (;;) {
            const QXmlStreamReader::TokenType t = x.proximo();
            if (t == QXmlStreamReader::EndElement && xml.name() == u"table")
                return;
            if (t != QXmlStreamReader::StartElement || xml.name() != u"table-row")
                continue;
            const int n = repeticoes(xml.attributes(), QLatin1String("number-rows-repeated"));
            const QList<CelulaLida> celulas = linha(x);
            const bool temValor = std::any_of(celulas.cbegin(), celulas.cend(),
                                              [](const CelulaLida& c) { return c.tipo != CelulaLida::Tipo::Mesclada; });
            for (int i = 1; temValor && i <= n; ++i) {
                QList<CelulaLida> copia = celulas;
                if (!linhas.entrega(numero + i, copia))
                    return;
            }
            numero += n;
        }
    }

    std::unique_ptr<Zip> m_zip;
    QStringList m_nomes;
    QList<bool> m_longas; // by sheet: more rows with a value than are read
};

} // namespace

std::unique_ptr<Leitor> leitorOds(std::unique_ptr<Zip> zip)
{
    return std::make_unique<LeitorOds>(std::move(zip));
}

} // namespace Intercambio::Leitura
