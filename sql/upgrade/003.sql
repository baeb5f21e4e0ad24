/*
 * Version 2 -> 3: Calcula of Quadros IV-B, IV-B-1 and the area summary settles (a
 * weighted sum of the coefficients that is 1 but for the rounding of the doubles
 * divides by 1, so a second press rewrites nothing), and their Refaz leaves alone the
 * rows that already hold its values. Only procedure bodies change (QDX_COEFICIENTE
 * gains the number of rows); every stored value stays as it is.
 */

set term ^ ;

create or alter procedure QDX_COEFICIENTE (SG double precision, SF double precision, LINHAS integer)
returns (DIVISOR double precision, POR_AREA smallint)
as
begin
  if (coalesce(SG, 0) <> 0) then
  begin
    DIVISOR = iif(abs(SG - 1) <= LINHAS * 1e-15, 1, SG);
    POR_AREA = 0;
  end
  else if (coalesce(SF, 0) <> 0) then
  begin
    DIVISOR = SF;
    POR_AREA = 1;
  end
  else
    exception QDX_COEFICIENTE_ZERO;
end^

create or alter procedure QUADRO4B_REFAZ (IDOBRA integer)
as
begin
  merge into QUADRO4B t
  using (select ID_OBRA, ITEM, UNIDADE, QUANTIDADE, COLUNA20, COLUNA21, COLUNA23,
                COLUNA28 + COLUNA35 as E, COLUNA37, COLUNA31
           from QUADRO2 where ID_OBRA = :IDOBRA) s
     on t.ID_OBRA = s.ID_OBRA and t.ITEM = s.ITEM
  when matched and (t.UNIDADE is distinct from s.UNIDADE or t.QUANTIDADE is distinct from s.QUANTIDADE
                    or t.COLUNAB is distinct from s.COLUNA20 or t.COLUNAC is distinct from s.COLUNA21
                    or t.COLUNAD is distinct from s.COLUNA23 or t.COLUNAE is distinct from s.E
                    or t.COLUNAF is distinct from s.COLUNA37 or t.COLUNAG is distinct from s.COLUNA31) then
    update set
       UNIDADE = s.UNIDADE, QUANTIDADE = s.QUANTIDADE, COLUNAB = s.COLUNA20,
       COLUNAC = s.COLUNA21, COLUNAD = s.COLUNA23, COLUNAE = s.E, COLUNAF = s.COLUNA37,
       COLUNAG = s.COLUNA31
  when not matched then insert
       (ID_OBRA, ITEM, UNIDADE, QUANTIDADE, COLUNAB, COLUNAC, COLUNAD, COLUNAE, COLUNAF, COLUNAG)
       values (s.ID_OBRA, s.ITEM, s.UNIDADE, s.QUANTIDADE, s.COLUNA20, s.COLUNA21,
               s.COLUNA23, s.E, s.COLUNA37, s.COLUNA31);
end^

create or alter procedure QUADRO4B_CALC (IDOBRA integer)
as
declare variable SG double precision;
declare variable SF double precision;
declare variable N integer;
declare variable DIVISOR double precision;
declare variable POR_AREA smallint;
begin
  select count(*), sum(COLUNAG * QUANTIDADE),
         sum((coalesce(COLUNAB, 0) + coalesce(COLUNAC, 0) + coalesce(COLUNAE, 0)) * QUANTIDADE)
    from QUADRO4B where ID_OBRA = :IDOBRA
    into :N, :SG, :SF;
  if (N = 0) then
    exit;
  execute procedure QDX_COEFICIENTE(:SG, :SF, :N) returning_values :DIVISOR, :POR_AREA;
  merge into QUADRO4B t
  using (select ITEM, D, D + E as F, iif(:POR_AREA = 0, G, D + E) / :DIVISOR as G
           from (select ITEM, coalesce(COLUNAB, 0) + coalesce(COLUNAC, 0) as D,
                        coalesce(COLUNAE, 0) as E, coalesce(COLUNAG, 0) as G
                   from QUADRO4B where ID_OBRA = :IDOBRA)) s
     on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
  when matched and (t.COLUNAD is distinct from s.D or t.COLUNAF is distinct from s.F
                    or t.COLUNAG is distinct from s.G) then
    update set COLUNAD = s.D, COLUNAF = s.F, COLUNAG = s.G;
end^

create or alter procedure QUADRO4B1_REFAZ (IDOBRA integer)
as
declare variable TERRENO numeric(18,4);
begin
  TERRENO = coalesce((select AREA_TERRENO from OBRAS where ID = :IDOBRA), 0);
  merge into QUADRO4B1 t
  using (select ID_OBRA, ITEM, UNIDADE, QUANTIDADE, COLUNA20, COLUNA21, COLUNA23,
                COLUNA28 + COLUNA35 as E, COLUNA37, COLUNA31,
                QDX_VALOR(COLUNA31 * :TERRENO) as H
           from QUADRO2 where ID_OBRA = :IDOBRA) s
     on t.ID_OBRA = s.ID_OBRA and t.ITEM = s.ITEM
  when matched and (t.UNIDADE is distinct from s.UNIDADE or t.QUANTIDADE is distinct from s.QUANTIDADE
                    or t.COLUNAB is distinct from s.COLUNA20 or t.COLUNAC is distinct from s.COLUNA21
                    or t.COLUNAD is distinct from s.COLUNA23 or t.COLUNAE is distinct from s.E
                    or t.COLUNAF is distinct from s.COLUNA37 or t.COLUNAG is distinct from 0
                    or t.COLUNAH is distinct from s.H or t.COLUNAI is distinct from s.H
                    or t.COLUNAJ is distinct from s.COLUNA31) then
    update set
       UNIDADE = s.UNIDADE, QUANTIDADE = s.QUANTIDADE, COLUNAB = s.COLUNA20,
       COLUNAC = s.COLUNA21, COLUNAD = s.COLUNA23, COLUNAE = s.E, COLUNAF = s.COLUNA37,
       COLUNAG = 0, COLUNAH = s.H, COLUNAI = s.H, COLUNAJ = s.COLUNA31
  when not matched then insert
       (ID_OBRA, ITEM, UNIDADE, QUANTIDADE, COLUNAB, COLUNAC, COLUNAD, COLUNAE, COLUNAF,
        COLUNAG, COLUNAH, COLUNAI, COLUNAJ)
       values (s.ID_OBRA, s.ITEM, s.UNIDADE, s.QUANTIDADE, s.COLUNA20, s.COLUNA21,
               s.COLUNA23, s.E, s.COLUNA37, 0, s.H, s.H, s.COLUNA31);
end^

create or alter procedure QUADRO4B1_CALC (IDOBRA integer)
as
declare variable SG double precision;
declare variable SF double precision;
declare variable SEXCL numeric(18,8);
declare variable N integer;
declare variable TERRENO numeric(18,4);
declare variable LIVRE double precision;
declare variable DIVISOR double precision;
declare variable POR_AREA smallint;
begin
  TERRENO = coalesce((select AREA_TERRENO from OBRAS where ID = :IDOBRA), 0);
  select count(*), sum(COLUNAJ * QUANTIDADE),
         sum((coalesce(COLUNAB, 0) + coalesce(COLUNAC, 0) + coalesce(COLUNAE, 0)) * QUANTIDADE),
         coalesce(sum(coalesce(COLUNAG, 0) * QUANTIDADE), 0)
    from QUADRO4B1 where ID_OBRA = :IDOBRA
    into :N, :SG, :SF, :SEXCL;
  if (N = 0) then
    exit;
  execute procedure QDX_COEFICIENTE(:SG, :SF, :N) returning_values :DIVISOR, :POR_AREA;
  if (SEXCL > TERRENO) then
    exception QDX_TERRENO_EXCEDIDO;
  LIVRE = TERRENO - SEXCL;
  merge into QUADRO4B1 t
  using (select ITEM, D, F, G, J, QDX_VALOR(J * :LIVRE) as H
           from (select ITEM, D, D + E as F, G, iif(:POR_AREA = 0, J, D + E) / :DIVISOR as J
                   from (select ITEM, coalesce(COLUNAB, 0) + coalesce(COLUNAC, 0) as D,
                                coalesce(COLUNAE, 0) as E, coalesce(COLUNAG, 0) as G,
                                coalesce(COLUNAJ, 0) as J
                           from QUADRO4B1 where ID_OBRA = :IDOBRA))) s
     on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
  when matched and (t.COLUNAD is distinct from s.D or t.COLUNAF is distinct from s.F
                    or t.COLUNAG is distinct from s.G or t.COLUNAH is distinct from s.H
                    or t.COLUNAI is distinct from s.G + s.H or t.COLUNAJ is distinct from s.J) then
    update set COLUNAD = s.D, COLUNAF = s.F, COLUNAG = s.G, COLUNAH = s.H, COLUNAI = s.G + s.H,
               COLUNAJ = s.J;
end^

create or alter procedure RESUMOAREA_REFAZ (IDOBRA integer)
as
declare variable TERRENO numeric(18,4);
declare variable VALOR numeric(18,4);
begin
  select coalesce(AREA_TERRENO, 0), coalesce(VALOR_TERRENO, 0) from OBRAS where ID = :IDOBRA
    into :TERRENO, :VALOR;
  TERRENO = coalesce(TERRENO, 0);
  VALOR = coalesce(VALOR, 0);
  merge into RESUMOAREA t
  using (select ID_OBRA, ITEM, UNIDADE, QUANTIDADE, COLUNA23, AC, COLUNA37, COLUNA31,
                QDX_VALOR(COLUNA31 * :VALOR) as V, COLUNA31 * :TERRENO as P
           from (select ID_OBRA, ITEM, UNIDADE, QUANTIDADE, COLUNA23, COLUNA28 + COLUNA35 as AC,
                        COLUNA37, COLUNA31
                   from QUADRO2 where ID_OBRA = :IDOBRA)) s
     on t.ID_OBRA = s.ID_OBRA and t.ITEM = s.ITEM
  when matched and (t.UNIDADE is distinct from s.UNIDADE or t.QUANTIDADE is distinct from s.QUANTIDADE
                    or t.AREA_PRIVATIVA is distinct from s.COLUNA23 or t.AREA_COMUM is distinct from s.AC
                    or t.AREA_TOTAL is distinct from s.COLUNA37 or t.FRACAO_SOLO is distinct from s.COLUNA31
                    or t.VALOR_FRACAO is distinct from s.V or t.PERCENTUAL_SOLO is distinct from s.P) then
    update set
       UNIDADE = s.UNIDADE, QUANTIDADE = s.QUANTIDADE, AREA_PRIVATIVA = s.COLUNA23,
       AREA_COMUM = s.AC, AREA_TOTAL = s.COLUNA37, FRACAO_SOLO = s.COLUNA31,
       VALOR_FRACAO = s.V, PERCENTUAL_SOLO = s.P
  when not matched then insert
       (ID_OBRA, ITEM, UNIDADE, QUANTIDADE, AREA_PRIVATIVA, AREA_COMUM, AREA_TOTAL,
        FRACAO_SOLO, VALOR_FRACAO, PERCENTUAL_SOLO)
       values (s.ID_OBRA, s.ITEM, s.UNIDADE, s.QUANTIDADE, s.COLUNA23, s.AC, s.COLUNA37,
               s.COLUNA31, s.V, s.P);
end^

create or alter procedure RESUMOAREA_CALC (IDOBRA integer)
as
declare variable TERRENO numeric(18,4);
declare variable VALOR numeric(18,4);
declare variable SG double precision;
declare variable SF double precision;
declare variable N integer;
declare variable DIVISOR double precision;
declare variable POR_AREA smallint;
begin
  select coalesce(AREA_TERRENO, 0), coalesce(VALOR_TERRENO, 0) from OBRAS where ID = :IDOBRA
    into :TERRENO, :VALOR;
  TERRENO = coalesce(TERRENO, 0);
  VALOR = coalesce(VALOR, 0);
  select count(*), sum(FRACAO_SOLO * QUANTIDADE),
         sum((coalesce(AREA_PRIVATIVA, 0) + coalesce(AREA_COMUM, 0)) * QUANTIDADE)
    from RESUMOAREA where ID_OBRA = :IDOBRA
    into :N, :SG, :SF;
  if (N = 0) then
    exit;
  execute procedure QDX_COEFICIENTE(:SG, :SF, :N) returning_values :DIVISOR, :POR_AREA;
  merge into RESUMOAREA t
  using (select ITEM, T, F, QDX_VALOR(F * :VALOR) as V, F * :TERRENO as P
           from (select ITEM, T, iif(:POR_AREA = 0, F, T) / :DIVISOR as F
                   from (select ITEM, coalesce(AREA_PRIVATIVA, 0) + coalesce(AREA_COMUM, 0) as T,
                                coalesce(FRACAO_SOLO, 0) as F
                           from RESUMOAREA where ID_OBRA = :IDOBRA))) s
     on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
  when matched and (t.AREA_TOTAL is distinct from s.T or t.FRACAO_SOLO is distinct from s.F
                    or t.VALOR_FRACAO is distinct from s.V or t.PERCENTUAL_SOLO is distinct from s.P) then
    update set AREA_TOTAL = s.T, FRACAO_SOLO = s.F, VALOR_FRACAO = s.V, PERCENTUAL_SOLO = s.P;
end^

set term ; ^
