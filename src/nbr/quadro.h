#pragma once
// The tables of NBR 12721 the program keeps, and the ways Quadro II's coefficients are
// calculated. Everything else about a table is in its registry entry (registro.h).

#include <QMetaType>
#include <QString>
#include <array>
#include <optional>

// In the workbench's page order, which is also the order of the set printed for the registry.
enum class Quadro { I, II, III, IVA, IVB, IVB1, V, VI, VII, VIII, ResumoAreas };

Q_DECLARE_METATYPE(Quadro)

inline constexpr int NumQuadros = 11;

inline constexpr std::array<Quadro, NumQuadros> TodosQuadros{
    Quadro::I, Quadro::II, Quadro::III, Quadro::IVA,  Quadro::IVB,         Quadro::IVB1,
    Quadro::V, Quadro::VI, Quadro::VII, Quadro::VIII, Quadro::ResumoAreas,
};

// The workbench page of a table, and back (none for an index out of range).
constexpr int pagina(Quadro q)
{
    return int(q);
}
constexpr std::optional<Quadro> quadroDaPagina(int p)
{
    if (p < 0 || p >= NumQuadros)
        return std::nullopt;
    return Quadro(p);
}

// How "&Calcula" of Quadro II divides the coefficients (the work's OBRAS.TIPO_CALCULO).
enum class ModoCalculo {
    Seis,      // "6": "Sem Arredondamento"
    DuasCasas, // "2": "Com Arredondamento (2 Casas)", the printed sheet adds up
    Normal,    // "N": "Normal (Sem Arredondamento)", totals printed from the work's own
};

inline constexpr std::array<ModoCalculo, 3> TodosModos{ModoCalculo::Seis, ModoCalculo::DuasCasas, ModoCalculo::Normal};

namespace Modos {

// The code stored in OBRAS.TIPO_CALCULO: "6", "2" or "N".
QString codigo(ModoCalculo m);
// The mode of a stored code; none for anything else (an old or hand-edited row).
std::optional<ModoCalculo> deCodigo(const QString& codigo);
// The mode as the user chooses it: "Sem Arredondamento", "Com Arredondamento (2 Casas)",
// "Normal (Sem Arredondamento)".
QString nome(ModoCalculo m);
// The procedure that calculates Quadro II in this mode.
QString procedimento(ModoCalculo m);
// Whether the reports print the work's own totals (Quadro I's) under the unit rows: only
// in mode "N", whose rows are not forced to add up to them.
bool totaisDaObra(const QString& codigo);

} // namespace Modos
