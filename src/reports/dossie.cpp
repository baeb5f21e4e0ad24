#include "dossie.h"

#include "assinatura.h"
#include "escritorpdf.h"
#include "fb.h"
#include "registro.h"
#include "relatorios.h"
#include "tdm.h"

#include <QScopeGuard>
#include <memory>

namespace Dossie {

namespace {

QString titulo(const QVariantMap& obra, bool rascunho)
{
    const QString t = QStringLiteral("Quadros NBR 12721 – %1")
                          .arg(obra.value(QStringLiteral("CODIGO")).toString().trimmed());
    return rascunho ? t + QStringLiteral(" – RASCUNHO") : t;
}

rpt::Document vazio(const QVariantMap& obra, bool rascunho)
{
    rpt::Document d;
    d.title = titulo(obra, rascunho);
    d.author = Tfrm_Imprime::autor(obra);
    d.assinavel = true;
    if (rascunho)
        d.watermark = marcaRascunho();
    return d;
}

// A report of the set over its rows, read when it is made.
struct Impressao {
    fb::Query linhas;
    std::unique_ptr<Tfrm_Imprime> relatorio;

    // ultimo: the set's last report, whose last sheet keeps room for the signatures' blocks
    // (the same in the preview, on paper and in the file, signed or not).
    Impressao(TDM& dm, const Relatorios::Relatorio& r, const QVariantMap& obra, const QDate& data, bool ultimo)
        : linhas(dm.IBTQDX)
    {
        linhas.setSql(r.select());
        linhas.setParam(QStringLiteral("ID"), obra.value(QStringLiteral("ID")));
        linhas.open();
        relatorio = r.cria(dm, ReportSource{r.quadro, obra, linhas}, data);
        if (ultimo)
            relatorio->report().rodapeLivre = Assinatura::RodapeDasAssinaturas;
    }
    rpt::Report& report() { return relatorio->report(); }
};

// The sheet's number in the set and the number of sheets, in the header's boxes.
void numera(rpt::Page& page, int numero, int total)
{
    for (rpt::Text& t : page.texts) {
        if (t.name == u"ppLblFolha")
            t.text = QString::number(numero);
        else if (t.name == u"ppLblTotalFolhas")
            t.text = QString::number(total);
    }
}

fb::Error nadaAImprimir()
{
    return fb::Error(QStringLiteral("A obra não tem quadros com linhas; nada a imprimir."));
}

} // namespace

QString marcaRascunho()
{
    return QStringLiteral("RASCUNHO — NÃO CONFERIDO");
}

const QStringList& ordem()
{
    static const QStringList nomes = [] {
        QStringList n{QStringLiteral("P1")};
        for (Quadro q : TodosQuadros)
            n << Registro::info(q).relatorio;
        return n;
    }();
    return nomes;
}

Composicao compoe(TDM& dm, const QVariant& idObra)
{
    QList<const Relatorios::Relatorio*> relatorios;
    QStringList colunas;
    for (const QString& nome : ordem())
        if (const Relatorios::Relatorio* r = Relatorios::peloNome(nome)) {
            // A table is in the set when its report's own rows are not empty.
            colunas << QStringLiteral("iif(exists(%1), 1, 0) as R%2").arg(r->select()).arg(relatorios.size());
            relatorios << r;
        }
    fb::Query q(dm.IBTQDX);
    q.setSql(QStringLiteral("select %1 from RDB$DATABASE").arg(colunas.join(QStringLiteral(", "))));
    q.setParam(QStringLiteral("ID"), idObra);
    q.open();
    Composicao c;
    for (qsizetype i = 0; i < relatorios.size(); ++i) {
        if (q.field(QStringLiteral("R%1").arg(i)).toInt() == 1)
            c.incluidos << relatorios[i];
        else
            c.omitidos << relatorios[i]->descricao;
    }
    return c;
}

QString foraDoConjunto(const QStringList& omitidos)
{
    return omitidos.isEmpty()
               ? QString()
               : QStringLiteral("Fora do conjunto (sem linhas): %1").arg(omitidos.join(QStringLiteral("; ")));
}

Conjunto monta(TDM& dm, const QVariantMap& obra, const QDate& data, bool rascunho)
{
    const auto fecha = qScopeGuard([&dm] {
        dm.qryGeral.close();
        dm.qryCalcNormal.close();
    });
    const Composicao composicao = compoe(dm, obra.value(QStringLiteral("ID")));
    Conjunto c;
    c.documento = vazio(obra, rascunho);
    // Saved from the preview it goes to the registry: PDF/A, which costs the file a few KB
    // (the colour profile) and no time. A draft is for checking, not filing: it keeps its
    // watermark over the sheet, which PDF/A would not allow.
    c.documento.pdfa = !rascunho;
    c.omitidos = composicao.omitidos;
    for (const Relatorios::Relatorio* r : composicao.incluidos) {
        c.documento.pages += Impressao(dm, *r, obra, data, r == composicao.incluidos.last()).relatorio->gera().pages;
        c.incluidos << r->nome;
    }
    if (c.documento.pages.isEmpty())
        throw nadaAImprimir();
    c.documento.orientation = c.documento.pages[0].orientation;

    // The numbers, now that the set is known.
    const int total = int(c.documento.pages.size());
    for (int p = 0; p < total; ++p)
        numera(c.documento.pages[p], p + 1, total);
    return c;
}

Gravacao gravaPdf(TDM& dm, const QVariantMap& obra, const QDate& data, bool rascunho, const QString& caminho, bool pdfa)
{
    const auto fecha = qScopeGuard([&dm] {
        dm.qryGeral.close();
        dm.qryCalcNormal.close();
    });
    const Composicao composicao = compoe(dm, obra.value(QStringLiteral("ID")));
    Gravacao g;
    g.omitidos = composicao.omitidos;
    rpt::Document documento = vazio(obra, rascunho);
    documento.pdfa = pdfa;

    // Every sheet carries the number of sheets: each report is counted before any is written.
    QList<int> folhas;
    for (const Relatorios::Relatorio* r : composicao.incluidos) {
        Impressao impressao(dm, *r, obra, data, r == composicao.incluidos.last());
        if (folhas.isEmpty())
            documento.orientation = impressao.report().orientation;
        folhas << impressao.report().pageCount();
        g.folhas += folhas.last();
    }
    if (g.folhas == 0)
        throw nadaAImprimir();

    const auto paginas = [&](const rpt::PageSink& sink) {
        int numero = 0;
        for (qsizetype i = 0; i < composicao.incluidos.size(); ++i) {
            Impressao impressao(dm, *composicao.incluidos[i], obra, data, i == composicao.incluidos.size() - 1);
            int deste = 0;
            impressao.report().layout([&](rpt::Page&& p) {
                ++deste;
                numera(p, ++numero, g.folhas);
                sink(std::move(p));
            });
            // Another station changed the rows between the two passes: the numbers are wrong.
            if (deste != folhas[i])
                throw fb::Error(
                    QStringLiteral("Os quadros da obra mudaram enquanto o conjunto era gravado; grave-o de novo."));
        }
    };
    g.ok = rpt::writePdf(documento, paginas, caminho, &g.erro);
    return g;
}

} // namespace Dossie
