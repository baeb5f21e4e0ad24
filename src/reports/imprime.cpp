#include "imprime.h"

#include "fb.h"
#include "formats.h"
#include "imprimeq1.h"
#include "imprimeq2.h"
#include "imprimeq3.h"
#include "tdm.h"

QVariantMap ReportSource::obraDe(const fb::Query& q)
{
    QVariantMap m;
    const int r = q.currentRow();
    if (r < 0)
        return m;
    for (int c = 0; c < q.columnCount(); ++c)
        m.insert(q.columnName(c).toUpper(), q.value(r, c));
    return m;
}

Tfrm_Imprime::Tfrm_Imprime(TDM& dm, const ReportSource& source, const QDate& data)
    : m_dm(dm), m_source(source), m_data(data)
{
}

std::unique_ptr<Tfrm_Imprime> Tfrm_Imprime::cria(TDM& dm, const ReportSource& source, const QDate& data)
{
    switch (source.aba) {
    case 0: return std::make_unique<Tfrm_ImprimeQ1>(dm, source, data);
    case 1: return std::make_unique<Tfrm_ImprimeQ2>(dm, source, data);
    case 2: return std::make_unique<Tfrm_ImprimeQ3>(dm, source, data);
    default: return nullptr;            // the reports of the later tabs are still to come
    }
}

bool Tfrm_Imprime::temRelatorio(int aba)
{
    return aba >= 0 && aba <= 2;
}

QString Tfrm_Imprime::obra(const QString& coluna) const
{
    return m_source.obra.value(coluna.toUpper()).toString();
}

QVariant Tfrm_Imprime::idObra() const
{
    return m_source.obra.value(QStringLiteral("ID"));
}

double Tfrm_Imprime::montaCabecalho(rpt::Report& r, const QString& titulo, const Cabecalho& c)
{
    rpt::Band& b = r.header;
    b.height = c.banda;
    const double w = c.largura;
    const double f = c.banda - c.altura;        // the frame closes on the first detail line
    const auto centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    b.frame(QRectF(0, f, w, c.altura));

    if (!c.retrato) {
        b.label(QString(), {0, f + 1.5, w, 6}, QStringLiteral("INFORMAÇÕES PARA ARQUIVO NO REGISTRO DE IMÓVEIS"), 12, centre, true);
        b.label(QString(), {0, f + 7.5, w, 5}, QStringLiteral("(LEI 4591 - 16/12/1964 - ART. 32 E NBR 12721)"), 11, centre);
        b.label(QStringLiteral("ppLblData"), {w - 45, f + 3, 42, 8}, QString(), 10, centre);
        b.hline(0, w, f + 13.5);
        b.label(QStringLiteral("ppLabel3"), {0, f + 13.5, w - 55, 8.5}, titulo, 10, centre, true);
        b.vline(w - 55, f + 13.5, f + 22);
        b.label(QString(), {w - 54, f + 13.8, 53, 3.2}, QStringLiteral("Folha Nº"), 8, left);
        b.label(QString(), {w - 54, f + 17.0, 53, 2.4}, QStringLiteral("ADOTAR NUMERAÇÃO SEGUIDA DO QUADRO I"), 6, left);
        b.label(QString(), {w - 54, f + 19.4, 53, 2.4}, QStringLiteral("AO QUADRO VIII - TOTAL DE FLS.:"), 6, left);
        b.hline(0, w, f + 22);
        b.label(QStringLiteral("ppLblLocalImovel"), {1.5, f + 22, w - 3, 5.5}, QString(), 10, left);
        b.hline(0, w, f + 27.5);
        const double m = w / 2;
        const double lh = 3.8;
        b.vline(m, f + 27.5, f + 42.9);
        b.label(QString(), {1.5, f + 27.6, m - 3, lh}, QStringLiteral("INCORPORADOR"), 8, left, true);
        b.label(QStringLiteral("ppLblNomeInc"), {1.5, f + 27.6 + lh, m - 3, lh}, QString(), 8, left);
        b.label(QString(), {1.5, f + 27.6 + 2 * lh, m - 3, lh}, QStringLiteral("Assinatura"), 8, left);
        b.label(QString(), {1.5, f + 27.6 + 3 * lh, m - 3, lh}, QStringLiteral("Data:"), 8, left);
        b.label(QString(), {m + 1.5, f + 27.6, m - 3, lh}, QStringLiteral("PROFISSIONAL RESPONSÁVEL PELO CÁLCULO"), 8, left, true);
        b.label(QStringLiteral("ppLblNomeProf"), {m + 1.5, f + 27.6 + lh, m - 3, lh}, QString(), 8, left);
        b.label(QString(), {m + 1.5, f + 27.6 + 2 * lh, m - 3, lh}, QStringLiteral("Assinatura"), 8, left);
        b.label(QString(), {m + 1.5, f + 27.6 + 3 * lh, m / 2 - 3, lh}, QStringLiteral("Data:"), 8, left);
        b.label(QStringLiteral("ppLblCREA"), {m + m / 2, f + 27.6 + 3 * lh, m / 2 - 1.5, lh}, QString(), 8, left);
        if (c.altura > 43)
            b.hline(0, w, f + 42.9);
    } else {
        b.label(QString(), {0, f + 0.8, w, 5.5}, QStringLiteral("INFORMAÇÕES PARA ARQUIVO NO REGISTRO DE IMÓVEIS"), 12, centre, true);
        b.label(QString(), {0, f + 6.0, w, 4.8}, QStringLiteral("(LEI 4591 - 16/12/1964 - ART. 32 E NBR 12721)"), 11, centre);
        b.label(QStringLiteral("ppLblData"), {w - 35, f + 2, 33, 6}, QString(), 10, centre);
        b.hline(0, w, f + 11);
        b.label(QStringLiteral("ppLabel3"), {0, f + 11, w - 52, 6.5}, titulo, 10, centre, true);
        b.vline(w - 52, f + 11, f + 17.5);
        b.label(QString(), {w - 51, f + 11.2, 50, 2.6}, QStringLiteral("Folha Nº"), 8, left);
        b.label(QString(), {w - 51, f + 13.8, 50, 1.9}, QStringLiteral("ADOTAR NUMERAÇÃO SEGUIDA DO QUADRO I"), 6, left);
        b.label(QString(), {w - 51, f + 15.6, 50, 1.9}, QStringLiteral("AO QUADRO VIII - TOTAL DE FLS.:"), 6, left);
        b.hline(0, w, f + 17.5);
        b.label(QStringLiteral("ppLblLocalImovel"), {1.5, f + 17.5, w - 3, 4.5}, QString(), 8, left);
        b.hline(0, w, f + 22);
        const double m = w / 2;
        const double lh = 3.3;
        b.vline(m, f + 22, f + c.altura);
        b.label(QString(), {1.5, f + 22.3, m - 3, lh}, QStringLiteral("INCORPORADOR"), 7, left, true);
        b.label(QStringLiteral("ppLblNomeInc"), {1.5, f + 22.3 + lh, m - 3, lh}, QString(), 6, left);
        b.label(QString(), {1.5, f + 22.3 + 2 * lh, m - 3, lh}, QStringLiteral("Assinatura"), 6, left);
        b.label(QString(), {1.5, f + 22.3 + 3 * lh, m - 3, lh}, QStringLiteral("Data:"), 6, left);
        b.label(QString(), {m + 1.5, f + 22.3, m - 3, lh}, QStringLiteral("PROFISSIONAL RESPONSÁVEL PELO CÁLCULO"), 7, left, true);
        b.label(QStringLiteral("ppLblNomeProf"), {m + 1.5, f + 22.3 + lh, m - 3, lh}, QString(), 6, left);
        b.label(QString(), {m + 1.5, f + 22.3 + 2 * lh, m - 3, lh}, QStringLiteral("Assinatura"), 6, left);
        b.label(QString(), {m + 1.5, f + 22.3 + 3 * lh, m / 2 - 3, lh}, QStringLiteral("Data:"), 6, left);
        b.label(QStringLiteral("ppLblCREA"), {m + m / 2, f + 22.3 + 3 * lh, m / 2 - 1.5, lh}, QString(), 6, left);
    }
    b.beforePrint = [this, &r] { ppHeaderBand1BeforePrint(r); };
    return f;
}

void Tfrm_Imprime::ppHeaderBand1BeforePrint(rpt::Report& r)
{
    rpt::Band& b = r.header;
    b.setText(QStringLiteral("ppLblData"), Fmt::date(m_data.isValid() ? m_data : QDate::currentDate()));
    b.setText(QStringLiteral("ppLblLocalImovel"), QStringLiteral("LOCAL DO IMÓVEL: ") + obra(QStringLiteral("ENDERECO_OBRA")));
    b.setText(QStringLiteral("ppLblNomeInc"), QStringLiteral("Nome: ") + obra(QStringLiteral("INCORPORADOR")));
    b.setText(QStringLiteral("ppLblNomeProf"), QStringLiteral("Nome: ") + obra(QStringLiteral("PROFISSIONAL")));
    b.setText(QStringLiteral("ppLblCREA"), QStringLiteral("REGISTRO CREA: ") + obra(QStringLiteral("CREA")));
}
