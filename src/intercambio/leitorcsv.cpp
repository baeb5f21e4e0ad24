// The CSV reader. A first pass over the bytes tells text from anything else and UTF-8 from
// Windows-1252 (what Excel writes in Brazil when it is not told otherwise); the first lines
// tell the separator and the decimal mark. Then the file is read a buffer at a time.
#include "leitorinterno.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace Intercambio::Leitura {

namespace {

constexpr qint64 Buffer = 1024 * 1024;
constexpr qsizetype Amostra = 64 * 1024; // bytes whose first lines choose separator and decimal mark
constexpr int LinhasDaAmostra = 20;
constexpr qsizetype CampoMaximo = 1 << 20; // characters: past this, a quote was left open

// A CSV record splitter fed text as it is decoded: separators and line ends inside quotes
// are the field's, a doubled quote inside quotes is one quote.
class Registros {
public:
    explicit Registros(QChar separador) : m_separador(separador) {}

    // Calls registro(campos) for each record ended within texto; false from it stops.
    template <typename F> bool alimenta(QStringView texto, F&& registro)
    {
        for (const QChar c : texto) {
            if (m_cr) {
                m_cr = false;
                if (c == u'\n')
                    continue;
            }
            if (m_aspas) {
                if (c == u'"') {
                    m_aspas = false;
                    m_fechou = true;
                } else {
                    m_campo += c;
                    if (m_campo.size() > CampoMaximo)
                        throw std::length_error("campo");
                }
                continue;
            }
            if (c == u'"' && (m_fechou || (m_campo.isEmpty() && !m_comecou))) {
                if (m_fechou)
                    m_campo += c;
                m_aspas = true;
                m_fechou = false;
                m_comecou = true;
                continue;
            }
            m_fechou = false;
            if (c == m_separador) {
                fechaCampo();
            } else if (c == u'\n' || c == u'\r') {
                m_cr = c == u'\r';
                fechaCampo();
                if (!registro(std::exchange(m_campos, {})))
                    return false;
            } else {
                m_campo += c;
                m_comecou = true;
            }
        }
        return true;
    }
    // The last record, when the text does not end with a line end.
    template <typename F> void termina(F&& registro)
    {
        if (m_comecou || !m_campos.isEmpty() || m_aspas) {
            fechaCampo();
            registro(std::exchange(m_campos, {}));
        }
    }

private:
    void fechaCampo()
    {
        m_campos << std::exchange(m_campo, {});
        m_comecou = m_aspas = m_fechou = false;
    }
    QChar m_separador;
    QStringList m_campos;
    QString m_campo;
    bool m_aspas = false, m_fechou = false, m_comecou = false, m_cr = false;
};

// What a decimal number looks like with each mark, and the forms only one of the two can
// read ("1.234" could be either).
const QRegularExpression& numeroComVirgula()
{
    static const QRegularExpression r(QStringLiteral("^[-+]?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    return r;
}
const QRegularExpression& numeroComPonto()
{
    static const QRegularExpression r(QStringLiteral("^[-+]?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d+)?([eE][-+]?\\d+)?$"));
    return r;
}
const QRegularExpression& soComVirgula()
{
    static const QRegularExpression r(QStringLiteral(
        "^[-+]?(\\d{1,3}(\\.\\d{3})+,\\d+|\\d{1,3}(\\.\\d{3}){2,}|\\d+,(\\d{1,2}|\\d{4,})|\\d{4,},\\d+|0,\\d+)$"));
    return r;
}
const QRegularExpression& soComPonto()
{
    static const QRegularExpression r(QStringLiteral(
        "^[-+]?(\\d{1,3}(,\\d{3})+\\.\\d+|\\d{1,3}(,\\d{3}){2,}|\\d+\\.(\\d{1,2}|\\d{4,})|\\d{4,}\\.\\d+|0\\.\\d+)$"));
    return r;
}

class LeitorCsv : public Leitor {
public:
    explicit LeitorCsv(const QString& caminho) : m_caminho(caminho)
    {
        QFile f(m_caminho);
        abre(f);
        QByteArray amostra;
        QStringDecoder utf8(QStringConverter::Utf8);
        for (QByteArray b = f.read(Buffer); !b.isEmpty(); b = f.read(Buffer)) {
            if (amostra.size() < Amostra)
                amostra += b.left(Amostra - amostra.size());
            // control characters other than tab, line ends and form feed: not text
            if (std::any_of(b.cbegin(), b.cend(),
                            [](char c) { return uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f'; }))
                naoEPlanilha(m_caminho);
            if (m_utf8) {
                const QString decodificado = utf8.decode(b); // (decode() converts only when its result is taken)
                m_utf8 = !utf8.hasError();
            }
        }
        QString texto;
        if (m_utf8) {
            texto = QString::fromUtf8(amostra);
        } else {
            QStringDecoder cp1252 = decodificador();
            texto = cp1252.decode(amostra);
            // bytes Windows-1252 leaves undefined come out as C1 controls: not text in it either
            if (std::any_of(texto.cbegin(), texto.cend(), [](QChar c) {
                    return (c.unicode() >= 0x80 && c.unicode() < 0xA0) || c == QChar::ReplacementCharacter;
                }))
                naoEPlanilha(m_caminho);
        }
        if (texto.startsWith(QChar::ByteOrderMark))
            texto.remove(0, 1);
        const bool inteira = f.size() <= Amostra;
        escolheSeparador(texto, inteira);
        escolheDecimal(texto, inteira);
    }

    QString descricao() const override
    {
        const QString separador = m_separador == u'\t' ? QStringLiteral("tabulação")
                                                       : QStringLiteral("'%1'").arg(m_separador);
        return QStringLiteral("Texto CSV, %1, separador %2, %3")
            .arg(m_utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252"), separador,
                 m_virgula ? QStringLiteral("vírgula decimal") : QStringLiteral("ponto decimal"));
    }
    QStringList folhas() const override { return {QFileInfo(m_caminho).completeBaseName()}; }

    void le(int folha, const std::function<bool(int, const QList<CelulaLida>&)>& porLinha) override
    {
        if (folha != 0)
            throw ErroLeitura(QStringLiteral("O arquivo %1 tem uma folha só.").arg(nomeDoArquivo(m_caminho)));
        QFile f(m_caminho);
        abre(f);
        QStringDecoder decodifica = m_utf8 ? QStringDecoder(QStringConverter::Utf8) : decodificador();
        Registros registros(m_separador);
        Linhas linhas(porLinha);
        int numero = 0;
        const auto registro = [&](const QStringList& campos) {
            QList<CelulaLida> celulas;
            celulas.reserve(campos.size());
            for (const QString& c : campos)
                celulas << celula(c);
            return linhas.entrega(++numero, celulas);
        };
        try {
            bool primeiro = true;
            for (QByteArray b = f.read(Buffer); !b.isEmpty(); b = f.read(Buffer)) {
                QString texto = decodifica.decode(b);
                if (std::exchange(primeiro, false) && texto.startsWith(QChar::ByteOrderMark))
                    texto.remove(0, 1);
                if (!registros.alimenta(texto, registro))
                    return;
            }
            registros.termina(registro);
        } catch (const std::length_error&) {
            throw ErroLeitura(QStringLiteral("O arquivo %1 tem, depois da linha %2, um campo de mais de um milhão de "
                                             "caracteres: falta fechar aspas (\").")
                                  .arg(nomeDoArquivo(m_caminho))
                                  .arg(numero));
        }
    }

private:
    QStringDecoder decodificador() const
    {
        QStringDecoder d("windows-1252");
        if (!d.isValid())
            throw ErroLeitura(QStringLiteral("O arquivo %1 não está em UTF-8, e o programa não tem como ler o texto "
                                             "Windows-1252 neste sistema. Salve-o como CSV UTF-8.")
                                  .arg(nomeDoArquivo(m_caminho)));
        return d;
    }

    // The separator that splits the most of the first lines into the same number of fields,
    // more than one; between equals, ';' before tab before ',', as a decimal comma splits the
    // numbers of a file separated by ';' as well (and Excel writes ';' in Brazil).
    void escolheSeparador(const QString& texto, bool inteira)
    {
        int melhor = 0;
        for (const QChar s : {u';', u'\t', u','}) {
            QHash<qsizetype, int> quantas; // lines by their number of fields
            for (const QStringList& l : primeiras(texto, s, inteira))
                ++quantas[l.size()];
            for (auto i = quantas.cbegin(); i != quantas.cend(); ++i)
                if (i.key() > 1 && i.value() > melhor) {
                    melhor = i.value();
                    m_separador = s;
                }
        }
    }

    // Read with ',' between fields, numbers have a decimal point. Otherwise the numbers only
    // one mark can read decide ("85,40", "1.234,56"); with none, a comma under ';'.
    void escolheDecimal(const QString& texto, bool inteira)
    {
        if (m_separador == u',') {
            m_virgula = false;
            return;
        }
        int virgulas = 0, pontos = 0;
        for (const QStringList& l : primeiras(texto, m_separador, inteira))
            for (const QString& c : l) {
                const QString t = c.trimmed();
                virgulas += soComVirgula().match(t).hasMatch();
                pontos += soComPonto().match(t).hasMatch();
            }
        m_virgula = virgulas != pontos ? virgulas > pontos : m_separador == u';';
    }

    // The first lines of the sample that have something, split by separador; the last one
    // is left out when the sample ends inside it.
    static QList<QStringList> primeiras(const QString& texto, QChar separador, bool inteira)
    {
        QList<QStringList> linhas;
        Registros r(separador);
        const auto guarda = [&linhas](const QStringList& campos) {
            if (campos.size() > 1 || !campos.value(0).trimmed().isEmpty())
                linhas << campos;
            return linhas.size() < LinhasDaAmostra + 1;
        };
        // (a sample is too short for a field past CampoMaximo)
        if (r.alimenta(texto, guarda) && inteira)
            r.termina(guarda);
        if (linhas.size() > LinhasDaAmostra)
            linhas.removeLast();
        return linhas;
    }

    CelulaLida celula(const QString& campo) const
    {
        using T = CelulaLida::Tipo;
        const QString t = campo.trimmed();
        if (t.isEmpty())
            return {};
        if (!(m_virgula ? numeroComVirgula() : numeroComPonto()).match(t).hasMatch())
            return {T::Texto, campo};
        QString n = t;
        if (n.startsWith(u'+'))
            n.remove(0, 1);
        if (m_virgula)
            n.remove(u'.').replace(u',', u'.');
        else
            n.remove(u',');
        return {T::Numero, n};
    }

    QString m_caminho;
    bool m_utf8 = true;
    QChar m_separador = u';';
    bool m_virgula = true;
};

} // namespace

std::unique_ptr<Leitor> leitorCsv(const QString& caminho)
{
    return std::make_unique<LeitorCsv>(caminho);
}

} // namespace Intercambio::Leitura
