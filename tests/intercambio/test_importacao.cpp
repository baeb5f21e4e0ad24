// The import of a table's rows from a spreadsheet, read through a reader kept in memory:
// the headings that propose each field, every bad cell refused in words, the exact values,
// the rows added to a work or put in place of its own, and a work's sheets as the program
// writes them brought back into a new work, equal after its calculations. Then qdx-planilha
// --importa: its exit codes, and the workbooks it exports (.xlsx, .ods) brought back.
#include "dadosteste.h"
#include "decimal.h"
#include "fb.h"
#include "importacao.h"
#include "pastadaobra.h"
#include "planilha.h"
#include "registro.h"
#include "tdm.h"
#include "testdb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using Intercambio::CelulaLida;
using Tipo = CelulaLida::Tipo;

// Lets QList<CelulaLida> be a column of QTest data, as in problemas_data.
Q_DECLARE_METATYPE(QList<CelulaLida>)

namespace {

// A text cell, as a reader gives it.
CelulaLida t(const QString& texto)
{
    return {Tipo::Texto, texto};
}
// A number cell, kept as its exact text and never as a double.
CelulaLida n(const QString& numero)
{
    return {Tipo::Numero, numero};
}
// A default CelulaLida, used wherever a cell is empty.
CelulaLida vazia()
{
    return {};
}

// A sheet kept in memory: the rows as a reader gives them.
class LeitorMemoria : public Intercambio::Leitor {
public:
    // Each entry pairs the sheet's row number, counted from 1, with the cells of that row.
    QList<QPair<int, QList<CelulaLida>>> linhas;

    QString descricao() const override { return QStringLiteral("memória"); }
    QStringList folhas() const override { return {QStringLiteral("Folha1")}; }
    // The sheet index is ignored because there is only Folha1. Reading stops as soon as the
    // callback returns false.
    void le(int, const std::function<bool(int, const QList<CelulaLida>&)>& porLinha) override
    {
        for (const auto& [numero, celulas] : std::as_const(linhas))
            if (!porLinha(numero, celulas))
                return;
    }
    // Numbers rows one after another. valores overwrites the numbers afterwards to make gaps.
    void linha(const QList<CelulaLida>& celulas) { linhas.append({int(linhas.size()) + 1, celulas}); }
};

// A sheet of the program's workbook as a reader gives it back: texts, numbers as their exact
// text, empty cells.
LeitorMemoria deFolha(const Intercambio::Folha& f)
{
    // A null value becomes an empty cell. A number becomes its exact text through textoDoNumero,
    // and anything else its string, so the importer reads what a file reader would give.
    LeitorMemoria l;
    for (const QList<Intercambio::Celula>& linha : f.linhas) {
        QList<CelulaLida> celulas;
        for (const Intercambio::Celula& c : linha)
            if (c.valor.isNull())
                celulas << vazia();
            else if (Intercambio::numeroDe(c.valor))
                celulas << n(Intercambio::textoDoNumero(c.valor));
            else
                celulas << t(c.valor.toString());
        l.linha(celulas);
    }
    return l;
}

// Returns -1 when no field has that name.
int indice(const QList<Importacao::Campo>& campos, const QString& campo)
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].campo == campo)
            return i;
    return -1;
}

// A table's rows of a work, but its key and the room left for the calculations.
QList<QVariantList> linhasDe(fb::Transaction& tr, const QString& tabela, int idObra)
{
    // Ordered by ITEM so that two works' rows compare position by position.
    const fb::Result r = fb::execute(tr,
                                     QStringLiteral("select * from %1 where ID_OBRA = :ID order by ITEM").arg(tabela),
                                     {{QStringLiteral("ID"), idObra}});
    QList<QVariantList> linhas;
    for (const QVector<QVariant>& l : r.rows) {
        QVariantList v;
        for (int c = 0; c < r.columns.size(); ++c)
            if (r.columns[c] != u"ID_OBRA" && r.columns[c] != u"RESERVA") {
                const QVariant& x = l[c];
                // Decimals are turned into their plain text, so the rows compare as exact texts.
                v << (x.metaType() == QMetaType::fromType<Decimal>() ? QVariant(x.value<Decimal>().toPlainText()) : x);
            }
        linhas << v;
    }
    return linhas;
}

int conta(fb::Transaction& tr, const QString& tabela, int idObra)
{
    return fb::execute(tr, QStringLiteral("select count(*) from %1 where ID_OBRA = :ID").arg(tabela),
                       {{QStringLiteral("ID"), idObra}})
        .rows[0][0]
        .toInt();
}

// codigo is the program's exit code, -1 when it did not finish within two minutes, and -2 when it
// crashed. erro holds its standard error output.
struct Execucao {
    int codigo;
    QString erro;
};

Execucao planilha(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(QDX_PLANILHA), args);
    if (!p.waitForFinished(120000))
        return {-1, QStringLiteral("não terminou")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestImportacao : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};
    std::unique_ptr<TDM> dm;
    // qdx-planilha's: nothing here holds it open while the program runs
    TestDb bancoDaLinha{TestDb::ComExemplo};
    QTemporaryDir pasta;

    // The file is written only when there is content. With empty content only the path is returned
    // and no file exists, which is what the "arquivo" row needs to get exit code 4.
    QString arquivo(const QString& nome, const QByteArray& conteudo = {}) const
    {
        const QString caminho = pasta.filePath(nome);
        if (!conteudo.isEmpty()) {
            QFile f(caminho);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(conteudo);
        }
        return caminho;
    }
    // The work is looked up by its code in bancoDaLinha, the database the child program uses.
    QStringList naObra(const QString& codigo) const { return {"--banco", bancoDaLinha.path(), "--obra", codigo}; }

    // A new empty work of the database, calculated as the sample is; its ID.
    int novaObra(const QString& codigo)
    {
        return int(::novaObra(*dm, codigo, le(*dm, QStringLiteral("select TIPO_CALCULO from OBRAS where ID = 1"))));
    }

    // Quadro II's rows "Unidade | 20 | 21 | Quantidade" under their headings.
    static LeitorMemoria unidades(const QList<QList<CelulaLida>>& linhas)
    {
        // The headings are sheet row 1 and the given rows start at 2. This is why problemas
        // expects its second data row at row 3.
        LeitorMemoria l;
        l.linha({t("Unidade"), t("20"), t("21"), t("Quantidade")});
        for (const QList<CelulaLida>& linha : linhas)
            l.linha(linha);
        return l;
    }

    Importacao::Previa analisa(Quadro q, LeitorMemoria& l, int idObra, bool substitui)
    {
        fb::Transaction tr(dm->IBDQDX, fb::Transaction::ReadOnly);
        // Fields are proposed from the first row's cells; value(0) gives an empty list when the
        // sheet has no rows. A read-only transaction is enough, because analysing stores nothing.
        return Importacao::analisa(tr, idObra, q, l, 0, 1, Importacao::propoe(q, l.linhas.value(0).second), substitui);
    }

    void grava(Quadro q, int idObra, const Importacao::Previa& p, bool substitui)
    {
        // Writes through dm->escreve, which reports failure by returning false, and a false return
        // fails the test. The QVERIFY only returns from this helper, though, so the calling test
        // goes on.
        QVERIFY(dm->escreve(nullptr, QStringLiteral("Erro ao Importar."),
                            [&](fb::Command& c) { Importacao::grava(c, idObra, q, p, substitui); }));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY2(bancoDaLinha.ok(), qPrintable(bancoDaLinha.error()));
        // Two empty works, XLSX and ODS, in the child's database. idaEVoltaPelaLinhaDeComando
        // imports into one of them for each format.
        QVERIFY(bancoDaLinha.isql(
            QStringLiteral("insert into OBRAS (CODIGO, OBRA, TIPO_CALCULO) values ('XLSX', 'XLSX', '2');"
                           "insert into OBRAS (CODIGO, OBRA, TIPO_CALCULO) values ('ODS', 'ODS', '2');"
                           "commit;")));
        dm = db.connect();
        QVERIFY(dm);
    }

    void campos()
    {
        // what the dialogs type, the first one required, labelled with the column's number
        QStringList q1;
        // Columns 5, 6, 10 and 11 have no field. propoe_data shows that Coluna 5 proposes nothing.
        for (const Importacao::Campo& c : Importacao::campos(Quadro::I))
            q1 << c.campo;
        QCOMPARE(q1, QStringList({"COLUNA1", "COLUNA2", "COLUNA3", "COLUNA4", "COLUNA7", "COLUNA8", "COLUNA9",
                                  "COLUNA12", "COLUNA13", "COLUNA14", "QUANTIDADE"}));
        const QList<Importacao::Campo> q2 = Importacao::campos(Quadro::II);
        QCOMPARE(q2.size(), 8);
        // Only the first field is required.
        QVERIFY(q2[0].obrigatorio && !q2[1].obrigatorio);
        QCOMPARE(q2[1].rotulo, QStringLiteral("Área Privativa - Coberta Padrão (coluna 20)"));
        QCOMPARE(Importacao::campos(Quadro::VI).first().rotulo, QStringLiteral("Equipamento"));
        // Every importable table offers at least one field.
        for (Quadro q : Importacao::importaveis())
            QVERIFY(!Importacao::campos(q).isEmpty());
    }

    void propoe_data()
    {
        QTest::addColumn<Quadro>("quadro");
        QTest::addColumn<QString>("cabecalho");
        QTest::addColumn<QString>("campo");
        // Headings are matched after accents, case, extra spaces and punctuation are dropped. A
        // bare number, "Coluna n", "Col. n" and "Cn" all name column n. For Quadro II, 19 is the
        // unit's column.
        QTest::newRow("título impresso") << Quadro::I << "Área Privativa (divisão não proporcional) - Coberta Padrão"
                                         << "COLUNA2";
        QTest::newRow("sem acento nem caixa") << Quadro::I
                                              << "  AREA privativa (divisao nao proporcional)  coberta "
                                                 "padrao."
                                              << "COLUNA2";
        QTest::newRow("número") << Quadro::I << "3"
                                << "COLUNA3";
        QTest::newRow("Coluna 4") << Quadro::I << "Coluna 4"
                                  << "COLUNA4";
        QTest::newRow("Col. 7") << Quadro::I << "Col. 7"
                                << "COLUNA7";
        QTest::newRow("C12") << Quadro::I << "C12"
                             << "COLUNA12";
        QTest::newRow("calculada") << Quadro::I << "Coluna 5"
                                   << "";
        QTest::newRow("Pavimento") << Quadro::I << "pavimento"
                                   << "COLUNA1";
        QTest::newRow("Qtde") << Quadro::I << "Qtde."
                              << "QUANTIDADE";
        QTest::newRow("quantidade impressa") << Quadro::I << "Quantidade (Número de Pavimentos Idênticos)"
                                             << "QUANTIDADE";
        QTest::newRow("Unidade") << Quadro::II << "UNIDADE"
                                 << "UNIDADE";
        QTest::newRow("19") << Quadro::II << "19"
                            << "UNIDADE";
        QTest::newRow("Área privativa") << Quadro::II << "Área privativa"
                                        << "COLUNA20";
        QTest::newRow("total calculado") << Quadro::II << "Área Privativa - Total Real (20+21)"
                                         << "";
        QTest::newRow("Quantidade") << Quadro::II << "Quantidade"
                                    << "QUANTIDADE";
        QTest::newRow("desconhecido") << Quadro::II << "Observações"
                                      << "";
        QTest::newRow("de outro quadro") << Quadro::II << "Pavimento"
                                         << "";
        QTest::newRow("cabeçalho da grade") << Quadro::VI << "TIPO (OU MARCA)"
                                            << "TIPO";
        QTest::newRow("coluna da tabela") << Quadro::VI << "Tipo"
                                          << "TIPO";
        QTest::newRow("Dependências") << Quadro::VII << "Dependências"
                                      << "DEPENDENCIAS";
        QTest::newRow("DEPENDENCIAS") << Quadro::VIII << "DEPENDENCIAS"
                                      << "DEPENDENCIAS";
        // ITEM proposes nothing; acrescenta shows the program numbers items itself.
        QTest::newRow("ITEM") << Quadro::VIII << "ITEM"
                              << "";
    }

    void propoe()
    {
        QFETCH(Quadro, quadro);
        QFETCH(QString, cabecalho);
        QFETCH(QString, campo);
        // A one-cell heading row. A field given column 0 is the one that heading proposed, and
        // achado stays empty when no field takes it.
        const QList<int> mapa = Importacao::propoe(quadro, {t(cabecalho)});
        const QList<Importacao::Campo> campos = Importacao::campos(quadro);
        QCOMPARE(mapa.size(), campos.size());
        QString achado;
        for (int i = 0; i < mapa.size(); ++i)
            if (mapa[i] == 0)
                achado = campos[i].campo;
        QCOMPARE(achado, campo);
    }

    // A column proposes one field, and a field takes the first column that names it.
    void propoeUmaVez()
    {
        // The cells are Unidade at 0, its repeat at 1, an empty cell at 2, a number heading 20 at
        // 3, "Área privativa" at 4, which also names column 20, and Qtde at 5. The repeat and
        // column 4 lose to the earlier columns.
        const QList<int> mapa = Importacao::propoe(Quadro::II, {t("Unidade"), t("unidade"), vazia(), n("20"),
                                                                t("Área privativa"), t("Qtde")});
        const QList<Importacao::Campo> campos = Importacao::campos(Quadro::II);
        QCOMPARE(mapa[indice(campos, "UNIDADE")], 0);
        QCOMPARE(mapa[indice(campos, "COLUNA20")], 3);
        QCOMPARE(mapa[indice(campos, "QUANTIDADE")], 5);
        // Exactly the three fields above are mapped, and every other field gets -1.
        QCOMPARE(mapa.count(-1), campos.size() - 3);
    }

    void problemas_data()
    {
        QTest::addColumn<QList<CelulaLida>>("linha");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("motivo");
        // The cells are a unit, a column-20 cell, an empty column 21 and a quantity, so the
        // columns checked are 0, 1 and 3. The limits quoted are 999.999,9999 for areas, 999,9999
        // for quantities, four decimals and 40 characters.
        const auto linha = [](const CelulaLida& a, const CelulaLida& b, const CelulaLida& c = n("1")) {
            return QList<CelulaLida>{a, b, vazia(), c};
        };
        QTest::newRow("texto") << linha(t("Apto 1"), t("dez")) << 1 << "COLUNA20"
                               << "não é um número";
        QTest::newRow("data") << linha(t("Apto 1"), CelulaLida{Tipo::Data, "2024-02-19"}) << 1 << "COLUNA20"
                              << "é uma data; informe um número";
        QTest::newRow("fórmula") << linha(t("Apto 1"), CelulaLida{Tipo::Erro, "#DIV/0!"}) << 1 << "COLUNA20"
                                 << "fórmula sem valor";
        QTest::newRow("mesclada") << linha(t("Apto 1"), CelulaLida{Tipo::Mesclada, {}}) << 1 << "COLUNA20"
                                  << "célula mesclada";
        QTest::newRow("negativo") << linha(t("Apto 1"), n("-0.01")) << 1 << "COLUNA20"
                                  << "negativo";
        QTest::newRow("área grande") << linha(t("Apto 1"), n("1E6")) << 1 << "COLUNA20"
                                     << "acima do limite do campo (máximo 999.999,9999)";
        QTest::newRow("quantidade grande") << linha(t("Apto 1"), n("1"), n("1000")) << 3 << "QUANTIDADE"
                                           << "acima do limite do campo (máximo 999,9999)";
        QTest::newRow("casas") << linha(t("Apto 1"), n("12.34567")) << 1 << "COLUNA20"
                               << "mais casas decimais do que o campo guarda (4)";
        QTest::newRow("texto longo") << linha(t(QString(41, u'x')), n("1")) << 0 << "UNIDADE"
                                     << "acima do limite do campo (máximo 40 caracteres)";
        QTest::newRow("obrigatório") << linha(t("  "), n("1")) << 0 << "UNIDADE"
                                     << "obrigatório e vazio";
        // "loja  01" has a doubled space and lower case, yet it clashes with the sample's "Loja
        // 01": units are compared with case and spacing folded.
        QTest::newRow("já na obra") << linha(t("loja  01"), n("1")) << 0 << "UNIDADE"
                                    << "já existe na obra";
    }

    // Each bad cell once, at its row and column; nothing else refused.
    void problemas()
    {
        QFETCH(QList<CelulaLida>, linha);
        QFETCH(int, coluna);
        QFETCH(QString, campo);
        QFETCH(QString, motivo);
        // "Apto 0" is valid, so the one problem must belong to the second data row, sheet row 3.
        LeitorMemoria l = unidades({{t("Apto 0"), n("1")}, linha});
        const Importacao::Previa p = analisa(Quadro::II, l, 1, false);
        QCOMPARE(p.problemas.size(), 1);
        QCOMPARE(p.problemas[0].linha, 3);
        QCOMPARE(p.problemas[0].coluna, coluna);
        QCOMPARE(p.problemas[0].campo, campo);
        QCOMPARE(p.problemas[0].motivo, motivo);
        // and nothing is stored
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Importacao::grava(dm->IBSQLQDXGeral, 1, Quadro::II, p, false));
    }

    void repetida()
    {
        // "Apto 2" has no area, and that is no problem. "APTO  1" repeats "Apto 1", and the
        // message names the earlier row.
        LeitorMemoria l = unidades({{t("Apto 1"), n("1")}, {t("Apto 2")}, {t("APTO  1"), n("2")}});
        const Importacao::Previa p = analisa(Quadro::II, l, 1, false);
        QCOMPARE(p.problemas.size(), 1);
        QCOMPARE(p.problemas[0].linha, 4);
        QCOMPARE(p.problemas[0].motivo, QStringLiteral("unidade repetida (também na linha 2)"));
        // replacing the work's units, a name of the work is no longer taken
        LeitorMemoria l2 = unidades({{t("Loja 01"), n("1")}});
        // In replace mode the work's own units are about to go, so "Loja 01" is free.
        QVERIFY(analisa(Quadro::II, l2, 1, true).problemas.isEmpty());
    }

    // Handed on row by row (the command line's large sheets): nothing kept in the preview,
    // the rows counted, and no row handed on once a bad cell is found.
    void umaAUma()
    {
        LeitorMemoria l = unidades(
            {{t("Apto 1"), n("50")}, {t("Apto 2"), n("60")}, {t("Apto 3"), t("x")}, {t("Apto 4"), n("70")}});
        QStringList passadas;
        fb::Transaction tr(dm->IBDQDX, fb::Transaction::ReadOnly);
        // The callback receives each checked row. Once row 4 ("Apto 3") fails, no later row
        // reaches it, although reading goes on and lidas counts all four.
        const Importacao::Previa p = Importacao::analisa(tr, 1, Quadro::II, l, 0, 1,
                                                         Importacao::propoe(Quadro::II, l.linhas.value(0).second), true,
                                                         [&](const QVariantList& v) {
                                                             passadas << v.value(0).toString();
                                                         });
        QCOMPARE(passadas, (QStringList{"Apto 1", "Apto 2"}));
        QVERIFY(p.linhas.isEmpty());
        QCOMPARE(p.lidas, 4);
        QCOMPARE(p.problemas.size(), 1);
        QCOMPARE(p.problemas[0].linha, 4);
    }

    // Numbers exactly as the file stores them; empty cells as the dialog's cleared fields; the
    // headings' numbers line, the totals line and empty rows skipped.
    void valores()
    {
        // The row "19", "20", "21" is the headings' numbers line. Columns 22, 25, 26 and 27 are
        // not in the sheet, so they come out as zero. 999999.9999 sits exactly at the limit, and
        // 1E-3 and 2.50 give 0.001 and 2.5. TOTAIS is skipped before its cells are checked;
        // 1000000.1 is over the limit but raises no problem.
        LeitorMemoria l = unidades({{t("19"), t("20"), t("21"), vazia()},
                                    {t("A"), n("0.1"), n("1E-3"), n("2.50")},
                                    {t("B"), vazia(), n("85.4000"), n("0.5")},
                                    {vazia(), vazia()},
                                    {t(" C "), n("999999.9999"), n("93.40000000000001"), vazia()},
                                    {t("TOTAIS"), n("1000000.1"), n("85.401"), n("4")}});
        // the reader gives no empty row: the numbers are the sheet's
        l.linhas[5].first = 9;
        // "C" becomes sheet row 9 and TOTAIS row 10, so p.numeros must carry the sheet's numbers
        // rather than positions.
        l.linhas[6].first = 10;
        const Importacao::Previa p = analisa(Quadro::II, l, 1, false);
        QVERIFY(p.problemas.isEmpty());
        QCOMPARE(p.numeros, QList<int>({3, 4, 9}));
        const auto d = [](const char* s) {
            return QVariant::fromValue(*Decimal::fromPlainText(QString::fromLatin1(s)));
        };
        // Unidade, 20, 21, 22, 25, 26, 27, Quantidade
        const QVariant z = d("0");
        QCOMPARE(p.linhas[0], QVariantList({"A", d("0.1"), d("0.001"), z, z, z, z, d("2.5")}));
        QCOMPARE(p.linhas[1], QVariantList({"B", z, d("85.4"), z, z, z, z, d("1")}));
        // a double printed with all its digits is what was typed
        QCOMPARE(p.linhas[2], QVariantList({"C", d("999999.9999"), d("93.4"), z, z, z, z, d("1")}));
    }

    // A work's sheets as the program writes them, brought into a new work: after the
    // calculation of Quadro II the tables equal the work's own.
    void idaEVolta()
    {
        // A new work with no rows. Every importable table of IPE-01 is written as the program
        // writes it, read back and imported into it.
        const int nova = novaObra(QStringLiteral("VOLTA"));
        QVariantMap obra;
        {
            fb::Transaction tr(dm->IBDQDX, fb::Transaction::ReadOnly);
            obra = dm->leObra(QStringLiteral("IPE-01"), 0);
            for (Quadro q : Importacao::importaveis()) {
                const std::optional<Intercambio::Folha> f = PastaDaObra::folha(tr, obra, q);
                QVERIFY(f);
                LeitorMemoria l = deFolha(*f);
                const QList<int> mapa = Importacao::propoe(q, l.linhas[0].second);
                // Every field must be proposed from the program's own headings.
                QVERIFY(!mapa.contains(-1));
                const Importacao::Previa p = Importacao::analisa(tr, nova, q, l, 0, 1, mapa, false);
                QVERIFY2(p.problemas.isEmpty(), qPrintable(p.problemas.value(0).motivo));
                grava(q, nova, p, false);
            }
        }
        // The calculation the sample work uses is run on the new work, so the calculated columns
        // and the tables made from Quadro II get filled.
        QVERIFY(dm->escreve(nullptr, QStringLiteral("Erro ao Calcular."), [&](fb::Command& c) {
            c.setSql(QStringLiteral("execute procedure %1(:ID)")
                         .arg(Modos::procedimento(*Modos::deCodigo(obra.value("TIPO_CALCULO").toString()))));
            c.setParam(QStringLiteral("ID"), nova);
            c.execQuery();
        }));
        fb::Transaction tr(dm->IBDQDX, fb::Transaction::ReadOnly);
        for (Quadro q : Importacao::importaveis()) {
            const QString tabela = Registro::info(q).tabela;
            // The comparison is with work ID 1, which this test expects to be IPE-01.
            const QList<QVariantList> original = linhasDe(tr, tabela, 1);
            QVERIFY(!original.isEmpty());
            QCOMPARE(linhasDe(tr, tabela, nova), original);
        }
        // each unit has its rows in the tables made from Quadro II
        for (Quadro q : TodosQuadros)
            if (Registro::info(q).sobreQuadro2)
                QCOMPARE(conta(tr, Registro::info(q).tabela, nova), conta(tr, QStringLiteral("QUADRO2"), nova));
    }

    // Added after the work's rows, numbered on, each unit with its rows made from it.
    void acrescenta()
    {
        // The first import gives Apto 1 50 plus 10. The second adds two units after it, numbered 2
        // and 3, instead of starting again at 1.
        const int id = novaObra(QStringLiteral("MAIS"));
        LeitorMemoria l = unidades({{t("Apto 1"), n("50"), n("10"), n("2")}});
        grava(Quadro::II, id, analisa(Quadro::II, l, id, false), false);
        LeitorMemoria l2 = unidades({{t("Apto 2"), n("60")}, {t("Apto 3"), n("70")}});
        grava(Quadro::II, id, analisa(Quadro::II, l2, id, false), false);
        fb::Transaction tr(dm->IBDQDX, fb::Transaction::ReadOnly);
        const fb::Result r = fb::execute(
            tr,
            QStringLiteral("select ITEM, UNIDADE, COLUNA23, QUANTIDADE from QUADRO2 where ID_OBRA = :ID order by ITEM"),
            {{QStringLiteral("ID"), id}});
        QCOMPARE(r.rows.size(), 3);
        QCOMPARE(r.rows[0][2].value<Decimal>(), Decimal::fromInt(60)); // 23 = 20 + 21, by the trigger
        QCOMPARE(r.rows[2][0].toInt(), 3);
        QCOMPARE(r.rows[2][1].toString(), QStringLiteral("Apto 3"));
        for (Quadro q : TodosQuadros)
            if (Registro::info(q).sobreQuadro2)
                QCOMPARE(conta(tr, Registro::info(q).tabela, id), 3);
    }

    // In place of the work's rows: the units' rows of the tables made from them go with them.
    void substitui()
    {
        // Two units are replaced by one, which must come back as item 1 with 80. Quadro VI is
        // imported once to add and once to replace, and must keep one row rather than two.
        const int id = novaObra(QStringLiteral("OUTRA"));
        LeitorMemoria l = unidades({{t("Apto 1"), n("50")}, {t("Apto 2"), n("60")}});
        grava(Quadro::II, id, analisa(Quadro::II, l, id, false), false);
        LeitorMemoria l2 = unidades({{t("Apto 1"), n("80")}});
        grava(Quadro::II, id, analisa(Quadro::II, l2, id, true), true);
        LeitorMemoria q6;
        q6.linha({t("Equipamento"), t("Tipo")});
        q6.linha({t("Elevador"), t("Social")});
        grava(Quadro::VI, id, analisa(Quadro::VI, q6, id, false), false);
        grava(Quadro::VI, id, analisa(Quadro::VI, q6, id, true), true);
        fb::Transaction tr(dm->IBDQDX, fb::Transaction::ReadOnly);
        const fb::Result r = fb::execute(tr, QStringLiteral("select ITEM, COLUNA20 from QUADRO2 where ID_OBRA = :ID"),
                                         {{QStringLiteral("ID"), id}});
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.rows[0][0].toInt(), 1);
        QCOMPARE(r.rows[0][1].value<Decimal>(), Decimal::fromInt(80));
        for (Quadro q : TodosQuadros)
            if (Registro::info(q).sobreQuadro2)
                QCOMPARE(conta(tr, Registro::info(q).tabela, id), 1);
        QCOMPARE(conta(tr, QStringLiteral("QUADRO6"), id), 1);
        // the other works keep theirs
        QCOMPARE(conta(tr, QStringLiteral("QUADRO2"), 1), 6);
    }

    void linhaDeComando_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QStringList>("mensagens");
        // The exit codes checked are 2 for bad arguments or headings, 3 for an unknown work, 4 for
        // an unreadable file, 1 for bad cells, 5 for a database that cannot be opened (banco), and
        // 0 for success.
        const QByteArray bom = "Unidade,20,Quantidade\nApto 1,50.5,1\n";
        QTest::newRow("sem quadro") << QStringList{"--obra", "IPE-01"} << bom << 2
                                    << QStringList{"informe em --quadro o quadro que recebe as linhas: 1, 2, 6, 7, 8"};
        QTest::newRow("quadro calculado")
            << QStringList{"--obra", "IPE-01", "--quadro", "4A"} << bom << 2 << QStringList{"--quadro"};
        QTest::newRow("linha de títulos") << QStringList{"--obra", "IPE-01", "--quadro", "2", "--linha-titulos", "0"}
                                          << bom << 2 << QStringList{"linha de títulos inválida: 0"};
        QTest::newRow("substitui na exportação")
            << QStringList{"--obra", "IPE-01", "--exporta", "x.xlsx", "--substitui"} << bom << 2
            << QStringList{"--substitui é só de --importa"};
        QTest::newRow("folha") << QStringList{"--obra", "IPE-01", "--quadro", "2", "--folha", "Outra"} << bom << 2
                               << QStringList{"a folha Outra não existe"};
        QTest::newRow("sem a unidade") << QStringList{"--obra", "IPE-01", "--quadro", "2"}
                                       << QByteArray("Nome,20\nApto 1,50\n") << 2
                                       << QStringList{"Unidade (coluna 19)", "A: Nome; B: 20"};
        QTest::newRow("obra") << QStringList{"--obra", "NENHUMA", "--quadro", "2"} << bom << 3
                              << QStringList{"obra não encontrada: código NENHUMA"};
        QTest::newRow("arquivo") << QStringList{"--obra", "IPE-01", "--quadro", "2"} << QByteArray() << 4
                                 << QStringList{"não foi possível ler"};
        // All three bad cells are reported, each with its row, column letter and field. Then
        // nothing is written.
        QTest::newRow("células") << QStringList{"--obra", "IPE-01", "--quadro", "2"}
                                 << QByteArray("Unidade,20,Quantidade\nApto 1,dez,1\nApto 2,-5,1\nLoja 01,1,1\n") << 1
                                 << QStringList{
                                        "linha 2, coluna B (Área Privativa - Coberta Padrão (coluna 20)): não é um "
                                        "número",
                                        "linha 3, coluna B (Área Privativa - Coberta Padrão (coluna 20)): negativo",
                                        "linha 4, coluna A (Unidade (coluna 19)): já existe na obra",
                                        "nada foi gravado"};
        // The title sits on row 1 and the headings on row 3. Read with the default heading row
        // this fails, and with --linha-titulos 3 it succeeds.
        const QByteArray titulo = "Lista de unidades\n\nUnidade,20\nApto 9,1\n";
        QTest::newRow("título acima") << QStringList{"--obra", "IPE-01", "--quadro", "2"} << titulo << 2
                                      << QStringList{"nenhum título da linha 1", "A: Lista de unidades"};
        QTest::newRow("acrescenta") << QStringList{"--obra", "IPE-01", "--quadro", "2"} << bom << 0 << QStringList{};
        QTest::newRow("títulos na linha 3")
            << QStringList{"--obra", "IPE-01", "--quadro", "2", "--linha-titulos", "3"} << titulo << 0 << QStringList{};
    }

    void linhaDeComando()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, csv);
        QFETCH(int, codigo);
        QFETCH(QStringList, mensagens);
        // Each data row writes its own CSV, named after its tag. An empty csv writes no file.
        const QString nome = QStringLiteral("%1.csv").arg(QTest::currentDataTag());
        // An export takes no --importa, so the "--substitui" row is judged on its own.
        if (!args.contains("--exporta"))
            args << "--importa" << arquivo(nome, csv);
        const Execucao e = planilha(QStringList{"--banco", bancoDaLinha.path()} + args);
        QVERIFY2(e.codigo == codigo, qPrintable(e.erro));
        for (const QString& m : mensagens)
            QVERIFY2(e.erro.contains(m), qPrintable(e.erro));
        // only the last two wrote, a unit each, after the sample's six
        static int unidades = 6;
        if (codigo == 0)
            ++unidades;
        // A new connection is made after the child has exited, so it sees what the child
        // committed.
        std::unique_ptr<TDM> dm2 = bancoDaLinha.connect();
        fb::Transaction tr(dm2->IBDQDX, fb::Transaction::ReadOnly);
        QCOMPARE(conta(tr, QStringLiteral("QUADRO2"), 1), unidades);
    }

    void banco()
    {
        // The database file does not exist, which must give exit code 5.
        const Execucao e = planilha({"--banco", pasta.filePath("nenhum.fdb"), "--obra", "IPE-01", "--quadro", "2",
                                     "--importa", arquivo("banco.csv", "Unidade\nA\n")});
        QVERIFY2(e.codigo == 5, qPrintable(e.erro));
    }

    // The workbook qdx-planilha exports brought back, table by table, into a new work, and
    // once more in place of what it brought: after Quadro II's calculation the tables equal
    // the sample's.
    void idaEVoltaPelaLinhaDeComando_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::newRow("xlsx") << "XLSX";
        QTest::newRow("ods") << "ODS";
    }

    void idaEVoltaPelaLinhaDeComando()
    {
        QFETCH(QString, formato);
        const QString pastaDaObra = arquivo(QStringLiteral("obra.") + formato.toLower());
        // IPE-01 is exported from the child's database, which linhaDeComando may have given an
        // extra unit.
        Execucao e = planilha(naObra("IPE-01") << "--exporta" << pastaDaObra);
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        // Every table is imported twice, first added and then with --substitui, each picked by its
        // report number and sheet name. Replacing must leave one copy, not two.
        for (const bool substitui : {false, true})
            for (Quadro q : Importacao::importaveis()) {
                QStringList args = naObra(formato)
                                   << "--importa" << pastaDaObra << "--quadro" << Registro::info(q).relatorio
                                   << "--folha" << Registro::info(q).nome;
                if (substitui)
                    args << "--substitui";
                e = planilha(args);
                QVERIFY2(e.codigo == 0, qPrintable(Registro::info(q).nome + u' ' + e.erro));
            }
        std::unique_ptr<TDM> dm2 = bancoDaLinha.connect();
        // The ID of the work named after the format, created in initTestCase.
        const int id = dm2->leObra(formato, 0).value("ID").toInt();
        // both calculated now: the sample may have a unit more than it was calculated with
        QVERIFY(dm2->escreve(nullptr, QStringLiteral("Erro ao Calcular."), [&](fb::Command& c) {
            for (const int obra : {1, id}) {
                c.setSql(QStringLiteral("execute procedure %1(:ID)").arg(Modos::procedimento(ModoCalculo::DuasCasas)));
                c.setParam(QStringLiteral("ID"), obra);
                c.execQuery();
            }
        }));
        fb::Transaction tr(dm2->IBDQDX, fb::Transaction::ReadOnly);
        for (Quadro q : Importacao::importaveis()) {
            const QString tabela = Registro::info(q).tabela;
            const QList<QVariantList> original = linhasDe(tr, tabela, 1);
            QVERIFY(!original.isEmpty());
            QCOMPARE(linhasDe(tr, tabela, id), original);
        }
    }
};

QTEST_MAIN(TestImportacao)
#include "test_importacao.moc"
