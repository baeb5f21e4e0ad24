/*
 * Version 5 -> 6: in mode "2" the area sheets are stored as they print, as
 * Quadros II and IV-A already were.
 *   - QUADRO4B_REFAZ, QUADRO4B_CALC, QUADRO4B1_REFAZ, QUADRO4B1_CALC,
 *     RESUMOAREA_REFAZ and RESUMOAREA_CALC round, when the work's
 *     TIPO_CALCULO is "2", every column their sheet adds up (areas, land and
 *     value at 2 places, coefficients, fractions and land shares at 6) with
 *     the largest-remainder distribution of QDX_DISTRIBUI, so that the rows
 *     add up to the printed totals: the coefficients to 1.000000, the land
 *     to the lot's area, the values to the land's value.  In the other modes
 *     they compute what they did.
 *   - QDX_DISTRIBUI keeps rows of equal value equal whenever it can (they
 *     part only when no whole group can take the residue; on equal
 *     remainders the larger value goes first), takes the total to reach
 *     (ALVO) and returns the total reached; the run it leaves to the caller
 *     ends at a remainder, a value and an ITEM (RB, VB, IB) instead of a
 *     remainder and an ITEM.  QDX_QUADRO2_CALCULA and QUADRO4_CALC read it
 *     so; their results change only where rows of equal value were parted
 *     and need not be, or where equal remainders came in another order.
 *   - QDX_RATEIO snaps its values without ROUND, which failed from 92
 *     billion at two places, and keeps what the area sheets carry from one
 *     rounding to the next (UNIDADE, A1 to A4).
 *   - A calculation whose value does not fit NUMERIC(18,4) names the unit
 *     (QDX_VALOR_EXCEDE_UNIDADE): QUADRO4_CALC, QUADRO4B1_REFAZ,
 *     QUADRO4B1_CALC, RESUMOAREA_REFAZ, RESUMOAREA_CALC.
 * Every stored value stays as it is: the next calculation stores the new
 * figures.
 */

set term ^ ;

-- the two callers let go of the scratch table and its procedure while
-- they are made again (the program does not run on a database that is
-- not upgraded to the end, so nothing calls them meanwhile)
create or alter procedure QDX_QUADRO2_CALCULA (IDOBRA integer, MODO varchar(1))
as
begin
end^

create or alter procedure QUADRO4_CALC (IDOBRA integer)
as
begin
end^

drop procedure QDX_DISTRIBUI^

drop table QDX_RATEIO^

commit^

-- (no key: ITEM comes from a primary key, and the row-by-row passes of
-- QDX_DISTRIBUI reach their rows by RDB$DB_KEY; an index here only slowed the
-- insert that fills the table at every calculation)
create global temporary table QDX_RATEIO (
  ITEM    integer not null,
  -- up to three values of each row rounded side by side (QDX_DISTRIBUI(K)
  -- works on value K): the caller sets VALORk, ESCALAk and PESOk, and
  -- EXTRAk = 0
  VALOR1  double precision,   -- exact value
  ESCALA1 double precision,   -- 100 (two places) or 1000000 (six places)
  PESO1   numeric(18,4),      -- weight of the row in the total
  EXTRA1  integer,            -- units given to the row beyond the run (see QDX_DISTRIBUI)
  VALOR2  double precision,
  ESCALA2 double precision,
  PESO2   numeric(18,4),
  EXTRA2  integer,
  VALOR3  double precision,
  ESCALA3 double precision,
  PESO3   numeric(18,4),
  EXTRA3  integer,
  -- X = VALOR x ESCALA snapped to six places (so that 0.29 x 100 is 29),
  -- held as the whole number X x 1000000: BASE = floor(X) and RESTO = X -
  -- BASE, worked out from that number, so that equal remainders are equal
  -- doubles; no step goes through a scaled integer (ROUND's), which failed
  -- from 92 billion at two places
  BASE1   computed by (cast(floor(floor(VALOR1 * ESCALA1 * 1e6 + 0.5) / 1e6) as bigint)),
  RESTO1  computed by ((floor(VALOR1 * ESCALA1 * 1e6 + 0.5) - floor(floor(VALOR1 * ESCALA1 * 1e6 + 0.5) / 1e6) * 1e6) / 1e6),
  BASE2   computed by (cast(floor(floor(VALOR2 * ESCALA2 * 1e6 + 0.5) / 1e6) as bigint)),
  RESTO2  computed by ((floor(VALOR2 * ESCALA2 * 1e6 + 0.5) - floor(floor(VALOR2 * ESCALA2 * 1e6 + 0.5) / 1e6) * 1e6) / 1e6),
  BASE3   computed by (cast(floor(floor(VALOR3 * ESCALA3 * 1e6 + 0.5) / 1e6) as bigint)),
  RESTO3  computed by ((floor(VALOR3 * ESCALA3 * 1e6 + 0.5) - floor(floor(VALOR3 * ESCALA3 * 1e6 + 0.5) / 1e6) * 1e6) / 1e6),
  -- rounded results kept for the next values, and what Quadro IV-A takes
  -- from Quadro II
  C31     double precision,
  Q       numeric(18,4),      -- QUANTIDADE of the unit (Quadro IV-A column 50)
  S51     numeric(18,4),      -- sub-rogated units (column 51)
  A37     numeric(18,4),      -- Quadro II columns 37 and 38
  A38     numeric(18,4),
  C44     double precision,
  A41     numeric(18,4),
  -- what IV-B, IV-B-1 and the area summary keep besides (with Q and C31,
  -- their rounded coefficient): the designation of the unit (REFAZ creates
  -- the rows a unit lacks) and up to four areas, typed or rounded
  UNIDADE varchar(40),
  A1      numeric(18,4),
  A2      numeric(18,4),
  A3      numeric(18,4),
  A4      numeric(18,4)
) on commit delete rows^

commit^

create or alter procedure QDX_VALOR_EXCEDE_UNIDADE (UNIDADE varchar(40))
as
begin
  exception QDX_VALOR_EXCEDE
    'Valor calculado grande demais para ser gravado (limite 922.337.203.685.477) na unidade ' ||
    coalesce(UNIDADE, '') || ': verifique os valores digitados.';
end^

create procedure QDX_DISTRIBUI (K integer, ALVO bigint = null)
returns (SOBRA bigint, RB double precision, VB double precision, IB integer, TOTAL bigint)
as
declare variable R bigint;
declare variable ANTES bigint;
declare variable BASES bigint;
declare variable PESO numeric(18,4);
declare variable BLOCO numeric(18,4);
declare variable CUM numeric(18,4);
declare variable ANTERIORES numeric(18,4);
declare variable LIVRE numeric(18,4);
declare variable PESO_MAXIMO numeric(18,4);
declare variable FRACIONARIO integer;
declare variable CHAVE char(8) character set octets;
declare variable RESTO double precision;
declare variable VALOR double precision;
declare variable ITEM integer;
declare variable ATUAL double precision;
declare variable DA smallint;
declare variable PARTIDO smallint;
declare variable N integer;
begin
  SOBRA = 0;
  RB = 1;
  VB = 0;
  IB = 0;
  -- (BASES is used only when every PESO is whole, and then as a whole
  -- number: a product by the NUMERIC(18,4) weight overflowed from 9
  -- trillion at two places)
  select floor(floor(sum(VALOR * PESO) * max(ESCALA) * 1e6 + 0.5) / 1e6 + 0.5), sum(BASE * cast(PESO as bigint)),
         max(iif(PESO <> trunc(PESO), 1, 0)), max(PESO)
    from (select decode(:K, 1, VALOR1, 2, VALOR2, VALOR3) as VALOR,
                 decode(:K, 1, ESCALA1, 2, ESCALA2, ESCALA3) as ESCALA,
                 decode(:K, 1, PESO1, 2, PESO2, PESO3) as PESO,
                 decode(:K, 1, BASE1, 2, BASE2, BASE3) as BASE
            from QDX_RATEIO)
    into :TOTAL, :BASES, :FRACIONARIO, :PESO_MAXIMO;
  if (FRACIONARIO = 1) then
  begin
    TOTAL = null;
    update QDX_RATEIO set EXTRA1 = iif(:K = 1, iif(RESTO1 >= 0.5, 1, 0), EXTRA1),
                          EXTRA2 = iif(:K = 2, iif(RESTO2 >= 0.5, 1, 0), EXTRA2),
                          EXTRA3 = iif(:K = 3, iif(RESTO3 >= 0.5, 1, 0), EXTRA3);
    exit;
  end
  TOTAL = coalesce(ALVO, TOTAL);
  R = coalesce(TOTAL - BASES, 0);
  if (R > 0) then
  begin
    -- 1st pass
    N = 0;
    if (PESO_MAXIMO <= 1) then
    begin
      -- the run: the R-th row of the order, and the next to see whether its
      -- block goes on; with fewer rows, the passes below give each its unit
      for select RESTO, VALOR, ITEM
            from (select ITEM, decode(:K, 1, RESTO1, 2, RESTO2, RESTO3) as RESTO,
                         decode(:K, 1, VALOR1, 2, VALOR2, VALOR3) as VALOR,
                         decode(:K, 1, PESO1, 2, PESO2, PESO3) as PESO
                    from QDX_RATEIO)
           where RESTO > 0 and PESO > 0
           order by RESTO desc, VALOR desc, ITEM
            rows :R to :R + 1
            into :RESTO, :VALOR, :ITEM
      do
        if (CUM is null) then
        begin
          RB = RESTO;
          VB = VALOR;
          IB = ITEM;
          CUM = R;
        end
        else if (RESTO = RB and VALOR = VB) then
          PARTIDO = 1;
      if (PARTIDO = 1) then
      begin
        -- it does: the blocks after it, in order, each given its unit when
        -- it fits what the rows before the block leave (a pass over the
        -- table each, past 16 of them row by row below); with one given the
        -- run ends before the block, with none it stays (the block parts,
        -- its first rows by ITEM taking the units, as the 2nd pass would)
        ANTERIORES = 0;
        for select RESTO, VALOR, sum(PESO)
              from (select decode(:K, 1, RESTO1, 2, RESTO2, RESTO3) as RESTO,
                           decode(:K, 1, VALOR1, 2, VALOR2, VALOR3) as VALOR,
                           decode(:K, 1, PESO1, 2, PESO2, PESO3) as PESO
                      from QDX_RATEIO)
             where RESTO > 0 and PESO > 0
             group by RESTO, VALOR
             order by RESTO desc, VALOR desc
              into :RESTO, :VALOR, :BLOCO
        do
        begin
          if (RESTO > RB or (RESTO = RB and VALOR > VB)) then
            ANTERIORES = ANTERIORES + BLOCO;
          else if (RESTO = RB and VALOR = VB) then
            LIVRE = R - ANTERIORES;
          else
          begin
            if (LIVRE <= 0 or N = 16) then
              leave;
            if (BLOCO <= LIVRE) then
            begin
                update QDX_RATEIO set EXTRA1 = EXTRA1 + iif(:K = 1, 1, 0), EXTRA2 = EXTRA2 + iif(:K = 2, 1, 0),
                                      EXTRA3 = EXTRA3 + iif(:K = 3, 1, 0)
                 where decode(:K, 1, VALOR1, 2, VALOR2, VALOR3) = :VALOR and decode(:K, 1, PESO1, 2, PESO2, PESO3) > 0;
              LIVRE = LIVRE - BLOCO;
              N = N + 1;
            end
          end
        end
        if (N > 0) then
        begin
          IB = -2147483648;
          CUM = R - LIVRE;
        end
      end
      R = R - coalesce(CUM, 0);
    end
    else
    begin
      -- the run: the blocks whose running weight fits
      select first 1 RESTO, VALOR, CUM from (
          select RESTO, VALOR, sum(PESO) over (order by RESTO desc, VALOR desc) as CUM
            from (select decode(:K, 1, RESTO1, 2, RESTO2, RESTO3) as RESTO,
                         decode(:K, 1, VALOR1, 2, VALOR2, VALOR3) as VALOR,
                         decode(:K, 1, PESO1, 2, PESO2, PESO3) as PESO
                    from QDX_RATEIO)
           where RESTO > 0 and PESO > 0)
       where CUM <= :R
       order by CUM desc
        into :RB, :VB, :CUM;
      IB = 2147483647;
      R = R - coalesce(CUM, 0);
      -- the blocks after it, in order, each given its unit when it fits (a
      -- pass over the table each, past 16 of them row by row below)
      if (R > 0) then
        for select VALOR, sum(PESO)
              from (select ITEM, decode(:K, 1, RESTO1, 2, RESTO2, RESTO3) as RESTO,
                           decode(:K, 1, VALOR1, 2, VALOR2, VALOR3) as VALOR,
                           decode(:K, 1, PESO1, 2, PESO2, PESO3) as PESO
                      from QDX_RATEIO)
             where RESTO > 0 and PESO > 0 and not (RESTO > :RB or (RESTO = :RB and (VALOR > :VB or (VALOR = :VB and ITEM <= :IB))))
             group by RESTO, VALOR
             order by RESTO desc, VALOR desc
              into :VALOR, :BLOCO
        do
        begin
          if (R <= 0 or N = 16) then
            leave;
          if (BLOCO <= R) then
          begin
            update QDX_RATEIO set EXTRA1 = EXTRA1 + iif(:K = 1, 1, 0), EXTRA2 = EXTRA2 + iif(:K = 2, 1, 0),
                                  EXTRA3 = EXTRA3 + iif(:K = 3, 1, 0)
             where decode(:K, 1, VALOR1, 2, VALOR2, VALOR3) = :VALOR and decode(:K, 1, PESO1, 2, PESO2, PESO3) > 0;
            R = R - BLOCO;
            N = N + 1;
          end
        end
    end
    -- the blocks after the 16th, row by row
    if (R > 0 and N = 16) then
      for select CHAVE, VALOR, BLOCO
            from (select CHAVE, RESTO, VALOR, sum(PESO) over (partition by VALOR) as BLOCO
                    from (select RDB$DB_KEY as CHAVE, ITEM, decode(:K, 1, RESTO1, 2, RESTO2, RESTO3) as RESTO,
                                 decode(:K, 1, VALOR1, 2, VALOR2, VALOR3) as VALOR,
                                 decode(:K, 1, PESO1, 2, PESO2, PESO3) as PESO,
                                 decode(:K, 1, EXTRA1, 2, EXTRA2, EXTRA3) as EXTRA
                            from QDX_RATEIO)
                   where RESTO > 0 and PESO > 0 and EXTRA = 0 and not (RESTO > :RB or (RESTO = :RB and (VALOR > :VB or (VALOR = :VB and ITEM <= :IB)))))
           order by RESTO desc, VALOR desc
            into :CHAVE, :VALOR, :BLOCO
      do
      begin
        if (VALOR is distinct from ATUAL) then
        begin
          if (R <= 0) then
            leave;
          ATUAL = VALOR;
          DA = iif(BLOCO <= R, 1, 0);
          if (DA = 1) then
            R = R - BLOCO;
        end
        if (DA = 1) then
          update QDX_RATEIO set EXTRA1 = EXTRA1 + iif(:K = 1, 1, 0), EXTRA2 = EXTRA2 + iif(:K = 2, 1, 0),
                                EXTRA3 = EXTRA3 + iif(:K = 3, 1, 0)
           where RDB$DB_KEY = :CHAVE;
      end
    -- 2nd pass: the rows still rounded down, one by one
    if (R > 0) then
      for select CHAVE, PESO
            from (select RDB$DB_KEY as CHAVE, ITEM, decode(:K, 1, RESTO1, 2, RESTO2, RESTO3) as RESTO,
                         decode(:K, 1, VALOR1, 2, VALOR2, VALOR3) as VALOR,
                         decode(:K, 1, PESO1, 2, PESO2, PESO3) as PESO,
                         decode(:K, 1, EXTRA1, 2, EXTRA2, EXTRA3) as EXTRA
                    from QDX_RATEIO)
           where RESTO > 0 and PESO > 0 and EXTRA = 0 and not (RESTO > :RB or (RESTO = :RB and (VALOR > :VB or (VALOR = :VB and ITEM <= :IB))))
           order by RESTO desc, VALOR desc, ITEM
            into :CHAVE, :PESO
      do
      begin
        if (R <= 0) then
          leave;
        if (PESO <= R) then
        begin
          update QDX_RATEIO set EXTRA1 = EXTRA1 + iif(:K = 1, 1, 0), EXTRA2 = EXTRA2 + iif(:K = 2, 1, 0),
                                EXTRA3 = EXTRA3 + iif(:K = 3, 1, 0)
           where RDB$DB_KEY = :CHAVE;
          R = R - PESO;
        end
      end
    -- further passes
    ANTES = -1;
    while (R > 0 and R <> ANTES) do
    begin
      ANTES = R;
      for select CHAVE, PESO
            from (select RDB$DB_KEY as CHAVE, ITEM, decode(:K, 1, RESTO1, 2, RESTO2, RESTO3) as RESTO,
                         decode(:K, 1, VALOR1, 2, VALOR2, VALOR3) as VALOR,
                         decode(:K, 1, PESO1, 2, PESO2, PESO3) as PESO
                    from QDX_RATEIO)
           where PESO > 0
           order by RESTO desc, VALOR desc, ITEM
            into :CHAVE, :PESO
      do
      begin
        if (R <= 0) then
          leave;
        if (PESO <= R) then
        begin
          update QDX_RATEIO set EXTRA1 = EXTRA1 + iif(:K = 1, 1, 0), EXTRA2 = EXTRA2 + iif(:K = 2, 1, 0),
                                EXTRA3 = EXTRA3 + iif(:K = 3, 1, 0)
           where RDB$DB_KEY = :CHAVE;
          R = R - PESO;
        end
      end
    end
  end
  SOBRA = R;
  TOTAL = TOTAL - R;
end^

create or alter procedure QDX_QUADRO2_CALCULA (IDOBRA integer, MODO varchar(1))
as
declare variable T30 double precision;
declare variable T12 double precision;
declare variable T13 double precision;
declare variable T14 double precision;
declare variable N integer;
declare variable SOBRA bigint;
declare variable TOTAL bigint;
declare variable RB1 double precision;
declare variable VB1 double precision;
declare variable IB1 integer;
declare variable RB2 double precision;
declare variable VB2 double precision;
declare variable IB2 integer;
declare variable RB3 double precision;
declare variable VB3 double precision;
declare variable IB3 integer;
begin
  select T30, T12, T13, T14, UNIDADES from QDX_QUADRO2_TOTAIS(:IDOBRA)
    into :T30, :T12, :T13, :T14, :N;
  if (N = 0) then
    exit;
  -- the scratch rows of an earlier calculation in this transaction (the
  -- table empties itself at commit)
  delete from QDX_RATEIO;
  if (MODO = '2') then
  begin
    insert into QDX_RATEIO (ITEM, VALOR1, ESCALA1, PESO1, EXTRA1)
      select ITEM, COLUNA30 / :T30, 1000000, QUANTIDADE, 0 from QUADRO2 where ID_OBRA = :IDOBRA;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :TOTAL;
    -- the rounded 31 (with the unit of the run, see QDX_DISTRIBUI) and the
    -- exact 32, 33 and 34 from it; each row is its own source, reached by
    -- RDB$DB_KEY, so that the rounded value is worked out once
    merge into QDX_RATEIO t
    using (select RDB$DB_KEY as CHAVE,
                  (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                  / 1000000e0 as C31
             from QDX_RATEIO) s
       on t.RDB$DB_KEY = s.CHAVE
     when matched then
       update set C31 = s.C31, VALOR1 = s.C31 * :T12, VALOR2 = s.C31 * :T13, VALOR3 = s.C31 * :T14,
                  ESCALA1 = 100, ESCALA2 = 100, ESCALA3 = 100,
                  PESO2 = t.PESO1, PESO3 = t.PESO1,
                  EXTRA1 = 0, EXTRA2 = 0, EXTRA3 = 0;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :TOTAL;
    execute procedure QDX_DISTRIBUI(2) returning_values :SOBRA, :RB2, :VB2, :IB2, :TOTAL;
    execute procedure QDX_DISTRIBUI(3) returning_values :SOBRA, :RB3, :VB3, :IB3, :TOTAL;
  end

  -- modes "6" and "N" straight from Quadro II (no row in mode "2": the
  -- null key finds none), mode "2" from QDX_RATEIO
  merge into QUADRO2 t
  using (select ITEM, C31, QDX_VALOR(C31 * :T12) as A32,
                QDX_VALOR(C31 * :T13) as A33, QDX_VALOR(C31 * :T14) as A34
           from (select ITEM, iif(:MODO = 'N', round(COLUNA30 / :T30, 6), COLUNA30 / :T30) as C31
                   from QUADRO2 where ID_OBRA = iif(:MODO = '2', null, :IDOBRA))
         union all
         select ITEM, C31,
                (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                * 0.01 as A32,
                (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and (VALOR2 > :VB2 or (VALOR2 = :VB2 and ITEM <= :IB2)))), 1, 0))
                * 0.01 as A33,
                (BASE3 + EXTRA3 + iif(PESO3 > 0 and (RESTO3 > :RB3 or (RESTO3 = :RB3 and (VALOR3 > :VB3 or (VALOR3 = :VB3 and ITEM <= :IB3)))), 1, 0))
                * 0.01 as A34
           from QDX_RATEIO) s
     on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
  when matched and (t.COLUNA31 is distinct from s.C31 or t.COLUNA32 is distinct from s.A32
                    or t.COLUNA33 is distinct from s.A33 or t.COLUNA34 is distinct from s.A34
                    or t.COLUNA35 is distinct from s.A32 + s.A33
                    or t.COLUNA36 is distinct from s.A32 + s.A34
                    or t.COLUNA37 is distinct from t.COLUNA23 + t.COLUNA28 + s.A32 + s.A33
                    or t.COLUNA38 is distinct from t.COLUNA30 + s.A32 + s.A34) then
    update set RESERVA = null, COLUNA31 = s.C31, COLUNA32 = s.A32, COLUNA33 = s.A33, COLUNA34 = s.A34,
               COLUNA35 = s.A32 + s.A33, COLUNA36 = s.A32 + s.A34,
               COLUNA37 = t.COLUNA23 + t.COLUNA28 + s.A32 + s.A33,
               COLUNA38 = t.COLUNA30 + s.A32 + s.A34;
end^

create or alter procedure QUADRO4_CALC (IDOBRA integer)
as
declare variable TOTALQ3 numeric(18,4);
declare variable TIPO varchar(1);
declare variable T40 double precision;
declare variable T43 double precision;
declare variable T48 double precision;
declare variable N integer;
declare variable UNIDADE varchar(40);
declare variable SOBRA bigint;
declare variable TOTAL bigint;
declare variable EXCEDE integer;
declare variable RB1 double precision;
declare variable VB1 double precision;
declare variable IB1 integer;
declare variable RB2 double precision;
declare variable VB2 double precision;
declare variable IB2 integer;
declare variable RB3 double precision;
declare variable VB3 double precision;
declare variable IB3 integer;
begin
  TOTALQ3 = coalesce((select TOTALQ3 from QUADRO3 where ID_OBRA = :IDOBRA), 0);
  TIPO = (select TIPO_CALCULO from OBRAS where ID = :IDOBRA);

  -- the totals and the check of column 51 in one pass over the rows; the
  -- offending unit is looked up only when there is one
  select count(*), sum(q.COLUNA38 * q.QUANTIDADE),
         sum(q.COLUNA31 * (q.QUANTIDADE - coalesce(a.COLUNA51, 0))),
         sum(q.COLUNA37 * coalesce(a.COLUNA51, 0)),
         max(iif(coalesce(a.COLUNA51, 0) > q.QUANTIDADE or coalesce(a.COLUNA51, 0) < 0, 1, 0))
    from QUADRO4A a
    join QUADRO2 q on q.ID_OBRA = a.ID_OBRA and q.ITEM = a.ITEM
   where a.ID_OBRA = :IDOBRA
    into :N, :T40, :T43, :T48, :EXCEDE;
  if (EXCEDE = 1) then
  begin
    select first 1 q.UNIDADE from QUADRO4A a
      join QUADRO2 q on q.ID_OBRA = a.ID_OBRA and q.ITEM = a.ITEM
     where a.ID_OBRA = :IDOBRA
       and (coalesce(a.COLUNA51, 0) > q.QUANTIDADE or coalesce(a.COLUNA51, 0) < 0)
     order by a.ITEM
      into :UNIDADE;
    exception QDX_SUBROGADAS_EXCEDEM
      'Unidades subrogadas (coluna 51) maiores que o número de unidades da linha (coluna 50): ' ||
      coalesce(UNIDADE, '') || '.';
  end
  if (N = 0) then
    exit;
  if (coalesce(T43, 0) = 0) then
    exception QDX_COLUNA43_ZERO;

  -- the scratch rows of an earlier calculation in this transaction (the
  -- table empties itself at commit)
  delete from QDX_RATEIO;
  if (TIPO = '2') then
  begin
    -- mode "2": rounded sheet; 41, weighted by the units of the row (50),
    -- and 44, weighted by the units that bear the cost (52), side by side;
    -- then 45, 46 and 49 from the rounded 44, also weighted by 52
    insert into QDX_RATEIO (ITEM, Q, S51, C31, A37, A38, VALOR1, ESCALA1, PESO1, EXTRA1,
                            VALOR2, ESCALA2, PESO2, EXTRA2)
      select a.ITEM, q.QUANTIDADE, coalesce(a.COLUNA51, 0), q.COLUNA31, q.COLUNA37, q.COLUNA38,
             q.COLUNA31 * :TOTALQ3, 100, q.QUANTIDADE, 0,
             q.COLUNA31 / :T43, 1000000, q.QUANTIDADE - coalesce(a.COLUNA51, 0), 0
        from QUADRO4A a
        join QUADRO2 q on q.ID_OBRA = a.ID_OBRA and q.ITEM = a.ITEM
       where a.ID_OBRA = :IDOBRA;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :TOTAL;
    execute procedure QDX_DISTRIBUI(2) returning_values :SOBRA, :RB2, :VB2, :IB2, :TOTAL;
    -- the rounded 41 and 44 (with the unit of the run, see QDX_DISTRIBUI)
    -- and the exact 45, 46 and 49 from 44 (each row its own source, as in
    -- QDX_QUADRO2_CALCULA)
    merge into QDX_RATEIO t
    using (select RDB$DB_KEY as CHAVE,
                  (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                  * 0.01 as A41,
                  (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and (VALOR2 > :VB2 or (VALOR2 = :VB2 and ITEM <= :IB2)))), 1, 0))
                  / 1000000e0 as C44
             from QDX_RATEIO) s
       on t.RDB$DB_KEY = s.CHAVE
     when matched then
       update set A41 = s.A41, C44 = s.C44,
                  VALOR1 = s.C44 * :T40, VALOR2 = s.C44 * :TOTALQ3, VALOR3 = s.C44 * :T48,
                  ESCALA1 = 100, ESCALA2 = 100, ESCALA3 = 100,
                  PESO1 = t.PESO2, PESO3 = t.PESO2,
                  EXTRA1 = 0, EXTRA2 = 0, EXTRA3 = 0;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :TOTAL;
    execute procedure QDX_DISTRIBUI(2) returning_values :SOBRA, :RB2, :VB2, :IB2, :TOTAL;
    execute procedure QDX_DISTRIBUI(3) returning_values :SOBRA, :RB3, :VB3, :IB3, :TOTAL;
  end

  -- other modes straight from Quadro II (no row in mode "2": the null key
  -- finds none), mode "2" from QDX_RATEIO
  merge into QUADRO4A t
  using (select ITEM, Q, S51, C31, A37, A38, C31 / :T43 as C44,
                QDX_VALOR(C31 * :TOTALQ3) as A41,
                QDX_VALOR(C31 / :T43 * :T40) as A45,
                QDX_VALOR(C31 / :T43 * :TOTALQ3) as A46,
                QDX_VALOR(C31 / :T43 * :T48) as A49
           from (select a.ITEM, q.QUANTIDADE as Q, coalesce(a.COLUNA51, 0) as S51, q.COLUNA31 as C31,
                        q.COLUNA37 as A37, q.COLUNA38 as A38
                   from QUADRO4A a
                   join QUADRO2 q on q.ID_OBRA = a.ID_OBRA and q.ITEM = a.ITEM
                  where a.ID_OBRA = iif(:TIPO = '2', null, :IDOBRA))
         union all
         select ITEM, Q, S51, C31, A37, A38, C44, A41,
                (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                * 0.01 as A45,
                (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and (VALOR2 > :VB2 or (VALOR2 = :VB2 and ITEM <= :IB2)))), 1, 0))
                * 0.01 as A46,
                (BASE3 + EXTRA3 + iif(PESO3 > 0 and (RESTO3 > :RB3 or (RESTO3 = :RB3 and (VALOR3 > :VB3 or (VALOR3 = :VB3 and ITEM <= :IB3)))), 1, 0))
                * 0.01 as A49
           from QDX_RATEIO) s
     on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
  when matched and (t.COLUNA40 is distinct from s.A38 or t.COLUNA41 is distinct from s.A41
                    or t.COLUNA42 is distinct from s.C31 or t.COLUNA43 is distinct from s.C31
                    or t.COLUNA44 is distinct from s.C44 or t.COLUNA45 is distinct from s.A45
                    or t.COLUNA46 is distinct from s.A46 or t.COLUNA47 is distinct from s.A46 - s.A41
                    or t.COLUNA48 is distinct from s.A37 or t.COLUNA49 is distinct from s.A49
                    or t.COLUNA50 is distinct from s.Q or t.COLUNA51 is distinct from s.S51
                    or t.COLUNA52 is distinct from s.Q - s.S51) then
    update set RESERVA = null, COLUNA40 = s.A38, COLUNA41 = s.A41, COLUNA42 = s.C31, COLUNA43 = s.C31,
               COLUNA44 = s.C44, COLUNA45 = s.A45, COLUNA46 = s.A46, COLUNA47 = s.A46 - s.A41,
               COLUNA48 = s.A37, COLUNA49 = s.A49,
               COLUNA50 = s.Q, COLUNA51 = s.S51, COLUNA52 = s.Q - s.S51;
-- a value past what NUMERIC(18,4) holds: the first unit whose cost or
-- areas (41, 45, 46, 49) do not fit
when exception QDX_VALOR_EXCEDE, gdscode arith_except, gdscode exception_integer_overflow do
  begin
    select first 1 q.UNIDADE from QUADRO4A a
      join QUADRO2 q on q.ID_OBRA = a.ID_OBRA and q.ITEM = a.ITEM
     where a.ID_OBRA = :IDOBRA
       and (abs(q.COLUNA31 * :TOTALQ3) > 922337203685477e0
            or abs(q.COLUNA31 / :T43) * maxvalue(abs(:T40), abs(:TOTALQ3), abs(coalesce(:T48, 0)))
               > 922337203685477e0)
     order by a.ITEM
      into :UNIDADE;
    if (row_count = 0) then
      exception;
    execute procedure QDX_VALOR_EXCEDE_UNIDADE(:UNIDADE);
  end
end^

create or alter procedure QUADRO4B_REFAZ (IDOBRA integer)
as
declare variable SOBRA bigint;
declare variable TOTAL bigint;
declare variable RB1 double precision;
declare variable VB1 double precision;
declare variable IB1 integer;
declare variable RB2 double precision;
declare variable VB2 double precision;
declare variable IB2 integer;
declare variable RB3 double precision;
declare variable VB3 double precision;
declare variable IB3 integer;
begin
  if ((select TIPO_CALCULO from OBRAS where ID = :IDOBRA) = '2') then
  begin
    -- B, C and E side by side, then G (an earlier calculation's scratch rows
    -- cleared first, as in QDX_QUADRO2_CALCULA)
    delete from QDX_RATEIO;
    insert into QDX_RATEIO (ITEM, UNIDADE, Q, C31, VALOR1, ESCALA1, PESO1, EXTRA1,
                            VALOR2, ESCALA2, PESO2, EXTRA2, VALOR3, ESCALA3, PESO3, EXTRA3)
      select ITEM, UNIDADE, QUANTIDADE, COLUNA31, COLUNA20, 100, QUANTIDADE, 0,
             COLUNA21, 100, QUANTIDADE, 0, COLUNA28 + COLUNA35, 100, QUANTIDADE, 0
        from QUADRO2 where ID_OBRA = :IDOBRA;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :TOTAL;
    execute procedure QDX_DISTRIBUI(2) returning_values :SOBRA, :RB2, :VB2, :IB2, :TOTAL;
    execute procedure QDX_DISTRIBUI(3) returning_values :SOBRA, :RB3, :VB3, :IB3, :TOTAL;
    -- the rounded B, C and E kept (with the unit of the run, see
    -- QDX_DISTRIBUI), G in their place (each row its own source, as in
    -- QDX_QUADRO2_CALCULA)
    merge into QDX_RATEIO t
    using (select RDB$DB_KEY as CHAVE,
                  (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                  * 0.01 as B,
                  (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and (VALOR2 > :VB2 or (VALOR2 = :VB2 and ITEM <= :IB2)))), 1, 0))
                  * 0.01 as C,
                  (BASE3 + EXTRA3 + iif(PESO3 > 0 and (RESTO3 > :RB3 or (RESTO3 = :RB3 and (VALOR3 > :VB3 or (VALOR3 = :VB3 and ITEM <= :IB3)))), 1, 0))
                  * 0.01 as E
             from QDX_RATEIO) s
       on t.RDB$DB_KEY = s.CHAVE
     when matched then
       update set A1 = s.B, A2 = s.C, A3 = s.E, VALOR1 = t.C31, ESCALA1 = 1000000, EXTRA1 = 0;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :TOTAL;
    merge into QUADRO4B t
    using (select ITEM, UNIDADE, Q, A1 as B, A2 as C, A1 + A2 as D, A3 as E, A1 + A2 + A3 as F,
                  (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                  / 1000000e0 as G
             from QDX_RATEIO) s
       on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
    when matched and (t.UNIDADE is distinct from s.UNIDADE or t.QUANTIDADE is distinct from s.Q
                      or t.COLUNAB is distinct from s.B or t.COLUNAC is distinct from s.C
                      or t.COLUNAD is distinct from s.D or t.COLUNAE is distinct from s.E
                      or t.COLUNAF is distinct from s.F or t.COLUNAG is distinct from s.G) then
      update set RESERVA = null,
         UNIDADE = s.UNIDADE, QUANTIDADE = s.Q, COLUNAB = s.B, COLUNAC = s.C, COLUNAD = s.D,
         COLUNAE = s.E, COLUNAF = s.F, COLUNAG = s.G
    when not matched then insert
         (ID_OBRA, ITEM, RESERVA, UNIDADE, QUANTIDADE, COLUNAB, COLUNAC, COLUNAD, COLUNAE, COLUNAF, COLUNAG)
         values (:IDOBRA, s.ITEM, null, s.UNIDADE, s.Q, s.B, s.C, s.D, s.E, s.F, s.G);
    exit;
  end

  merge into QUADRO4B t
  using (select ID_OBRA, ITEM, UNIDADE, QUANTIDADE, COLUNA20, COLUNA21, COLUNA23,
                COLUNA28 + COLUNA35 as E, COLUNA37, COLUNA31
           from QUADRO2 where ID_OBRA = :IDOBRA) s
     on t.ID_OBRA = s.ID_OBRA and t.ITEM = s.ITEM
  when matched and (t.UNIDADE is distinct from s.UNIDADE or t.QUANTIDADE is distinct from s.QUANTIDADE
                    or t.COLUNAB is distinct from s.COLUNA20 or t.COLUNAC is distinct from s.COLUNA21
                    or t.COLUNAD is distinct from s.COLUNA23 or t.COLUNAE is distinct from s.E
                    or t.COLUNAF is distinct from s.COLUNA37 or t.COLUNAG is distinct from s.COLUNA31) then
    update set RESERVA = null,
       UNIDADE = s.UNIDADE, QUANTIDADE = s.QUANTIDADE, COLUNAB = s.COLUNA20,
       COLUNAC = s.COLUNA21, COLUNAD = s.COLUNA23, COLUNAE = s.E, COLUNAF = s.COLUNA37,
       COLUNAG = s.COLUNA31
  when not matched then insert
       (ID_OBRA, ITEM, RESERVA, UNIDADE, QUANTIDADE, COLUNAB, COLUNAC, COLUNAD, COLUNAE, COLUNAF, COLUNAG)
       values (s.ID_OBRA, s.ITEM, null, s.UNIDADE, s.QUANTIDADE, s.COLUNA20, s.COLUNA21,
               s.COLUNA23, s.E, s.COLUNA37, s.COLUNA31);
end^

create or alter procedure QUADRO4B_CALC (IDOBRA integer)
as
declare variable SG double precision;
declare variable SF double precision;
declare variable N integer;
declare variable DIVISOR double precision;
declare variable POR_AREA smallint;
declare variable SOBRA bigint;
declare variable TOTAL bigint;
declare variable RB1 double precision;
declare variable VB1 double precision;
declare variable IB1 integer;
declare variable RB2 double precision;
declare variable VB2 double precision;
declare variable IB2 integer;
declare variable RB3 double precision;
declare variable VB3 double precision;
declare variable IB3 integer;
begin
  select count(*), sum(COLUNAG * QUANTIDADE),
         sum((coalesce(COLUNAB, 0) + coalesce(COLUNAC, 0) + coalesce(COLUNAE, 0)) * QUANTIDADE)
    from QUADRO4B where ID_OBRA = :IDOBRA
    into :N, :SG, :SF;
  if (N = 0) then
    exit;
  execute procedure QDX_COEFICIENTE(:SG, :SF, :N) returning_values :DIVISOR, :POR_AREA;
  if ((select TIPO_CALCULO from OBRAS where ID = :IDOBRA) = '2') then
  begin
    -- B, C and E side by side, then G from its exact value
    delete from QDX_RATEIO;
    insert into QDX_RATEIO (ITEM, C31, VALOR1, ESCALA1, PESO1, EXTRA1,
                            VALOR2, ESCALA2, PESO2, EXTRA2, VALOR3, ESCALA3, PESO3, EXTRA3)
      select ITEM, iif(:POR_AREA = 0, G, B + C + E) / :DIVISOR, B, 100, QUANTIDADE, 0,
             C, 100, QUANTIDADE, 0, E, 100, QUANTIDADE, 0
        from (select ITEM, QUANTIDADE, coalesce(COLUNAB, 0) as B, coalesce(COLUNAC, 0) as C,
                     coalesce(COLUNAE, 0) as E, coalesce(COLUNAG, 0) as G
                from QUADRO4B where ID_OBRA = :IDOBRA);
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :TOTAL;
    execute procedure QDX_DISTRIBUI(2) returning_values :SOBRA, :RB2, :VB2, :IB2, :TOTAL;
    execute procedure QDX_DISTRIBUI(3) returning_values :SOBRA, :RB3, :VB3, :IB3, :TOTAL;
    merge into QDX_RATEIO t
    using (select RDB$DB_KEY as CHAVE,
                  (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                  * 0.01 as B,
                  (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and (VALOR2 > :VB2 or (VALOR2 = :VB2 and ITEM <= :IB2)))), 1, 0))
                  * 0.01 as C,
                  (BASE3 + EXTRA3 + iif(PESO3 > 0 and (RESTO3 > :RB3 or (RESTO3 = :RB3 and (VALOR3 > :VB3 or (VALOR3 = :VB3 and ITEM <= :IB3)))), 1, 0))
                  * 0.01 as E
             from QDX_RATEIO) s
       on t.RDB$DB_KEY = s.CHAVE
     when matched then
       update set A1 = s.B, A2 = s.C, A3 = s.E, VALOR1 = t.C31, ESCALA1 = 1000000, EXTRA1 = 0;
    execute procedure QDX_DISTRIBUI(1, 1000000) returning_values :SOBRA, :RB1, :VB1, :IB1, :TOTAL;
    merge into QUADRO4B t
    using (select ITEM, A1 as B, A2 as C, A1 + A2 as D, A3 as E, A1 + A2 + A3 as F,
                  (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                  / 1000000e0 as G
             from QDX_RATEIO) s
       on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
    when matched and (t.COLUNAB is distinct from s.B or t.COLUNAC is distinct from s.C
                      or t.COLUNAD is distinct from s.D or t.COLUNAE is distinct from s.E
                      or t.COLUNAF is distinct from s.F or t.COLUNAG is distinct from s.G) then
      update set RESERVA = null, COLUNAB = s.B, COLUNAC = s.C, COLUNAD = s.D, COLUNAE = s.E,
                 COLUNAF = s.F, COLUNAG = s.G;
    exit;
  end

  merge into QUADRO4B t
  using (select ITEM, D, D + E as F, iif(:POR_AREA = 0, G, D + E) / :DIVISOR as G
           from (select ITEM, coalesce(COLUNAB, 0) + coalesce(COLUNAC, 0) as D,
                        coalesce(COLUNAE, 0) as E, coalesce(COLUNAG, 0) as G
                   from QUADRO4B where ID_OBRA = :IDOBRA)) s
     on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
  when matched and (t.COLUNAD is distinct from s.D or t.COLUNAF is distinct from s.F
                    or t.COLUNAG is distinct from s.G) then
    update set RESERVA = null, COLUNAD = s.D, COLUNAF = s.F, COLUNAG = s.G;
end^

create or alter procedure QUADRO4B1_REFAZ (IDOBRA integer)
as
declare variable TERRENO numeric(18,4);
declare variable TIPO varchar(1);
declare variable UNIDADE varchar(40);
declare variable SOBRA bigint;
declare variable TOTAL bigint;
declare variable SOMA_J bigint;
declare variable ALVO_H bigint;
declare variable RB1 double precision;
declare variable VB1 double precision;
declare variable IB1 integer;
declare variable RB2 double precision;
declare variable VB2 double precision;
declare variable IB2 integer;
declare variable RB3 double precision;
declare variable VB3 double precision;
declare variable IB3 integer;
begin
  TERRENO = coalesce((select AREA_TERRENO from OBRAS where ID = :IDOBRA), 0);
  TIPO = (select TIPO_CALCULO from OBRAS where ID = :IDOBRA);
  if (TIPO = '2') then
  begin
    -- J, B and C side by side (E kept aside), then E and H from the rounded
    -- J (an earlier calculation's scratch rows cleared first, as in
    -- QDX_QUADRO2_CALCULA)
    delete from QDX_RATEIO;
    insert into QDX_RATEIO (ITEM, UNIDADE, Q, A1, VALOR1, ESCALA1, PESO1, EXTRA1,
                            VALOR2, ESCALA2, PESO2, EXTRA2, VALOR3, ESCALA3, PESO3, EXTRA3)
      select ITEM, UNIDADE, QUANTIDADE, COLUNA28 + COLUNA35, COLUNA31, 1000000, QUANTIDADE, 0,
             COLUNA20, 100, QUANTIDADE, 0, COLUNA21, 100, QUANTIDADE, 0
        from QUADRO2 where ID_OBRA = :IDOBRA;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :SOMA_J;
    execute procedure QDX_DISTRIBUI(2) returning_values :SOBRA, :RB2, :VB2, :IB2, :TOTAL;
    execute procedure QDX_DISTRIBUI(3) returning_values :SOBRA, :RB3, :VB3, :IB3, :TOTAL;
    ALVO_H = iif(SOMA_J = 1000000, cast(cast(:TERRENO as numeric(18,2)) * 100 as bigint), null);
    -- the rounded J, B and C kept (with the unit of the run, see
    -- QDX_DISTRIBUI), E and H in their place (each row its own source, as
    -- in QDX_QUADRO2_CALCULA)
    merge into QDX_RATEIO t
    using (select RDB$DB_KEY as CHAVE,
                  (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                  / 1000000e0 as J,
                  (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and (VALOR2 > :VB2 or (VALOR2 = :VB2 and ITEM <= :IB2)))), 1, 0))
                  * 0.01 as B,
                  (BASE3 + EXTRA3 + iif(PESO3 > 0 and (RESTO3 > :RB3 or (RESTO3 = :RB3 and (VALOR3 > :VB3 or (VALOR3 = :VB3 and ITEM <= :IB3)))), 1, 0))
                  * 0.01 as C
             from QDX_RATEIO) s
       on t.RDB$DB_KEY = s.CHAVE
     when matched then
       update set C31 = s.J, A2 = s.B, A3 = s.C,
                  VALOR1 = t.A1, ESCALA1 = 100, EXTRA1 = 0,
                  VALOR2 = s.J * :TERRENO, EXTRA2 = 0;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :TOTAL;
    execute procedure QDX_DISTRIBUI(2, :ALVO_H) returning_values :SOBRA, :RB2, :VB2, :IB2, :TOTAL;
    merge into QUADRO4B1 t
    using (select ITEM, UNIDADE, Q, B, C, B + C as D, E, B + C + E as F, H, J
             from (select ITEM, UNIDADE, Q, A2 as B, A3 as C, C31 as J,
                          (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                          * 0.01 as E,
                          (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and (VALOR2 > :VB2 or (VALOR2 = :VB2 and ITEM <= :IB2)))), 1, 0))
                          * 0.01 as H
                     from QDX_RATEIO)) s
       on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
    when matched and (t.UNIDADE is distinct from s.UNIDADE or t.QUANTIDADE is distinct from s.Q
                      or t.COLUNAB is distinct from s.B or t.COLUNAC is distinct from s.C
                      or t.COLUNAD is distinct from s.D or t.COLUNAE is distinct from s.E
                      or t.COLUNAF is distinct from s.F or t.COLUNAG is distinct from 0
                      or t.COLUNAH is distinct from s.H or t.COLUNAI is distinct from s.H
                      or t.COLUNAJ is distinct from s.J) then
      update set RESERVA = null,
         UNIDADE = s.UNIDADE, QUANTIDADE = s.Q, COLUNAB = s.B, COLUNAC = s.C, COLUNAD = s.D,
         COLUNAE = s.E, COLUNAF = s.F, COLUNAG = 0, COLUNAH = s.H, COLUNAI = s.H, COLUNAJ = s.J
    when not matched then insert
         (ID_OBRA, ITEM, RESERVA, UNIDADE, QUANTIDADE, COLUNAB, COLUNAC, COLUNAD, COLUNAE, COLUNAF,
          COLUNAG, COLUNAH, COLUNAI, COLUNAJ)
         values (:IDOBRA, s.ITEM, null, s.UNIDADE, s.Q, s.B, s.C, s.D, s.E, s.F, 0, s.H, s.H, s.J);
    exit;
  end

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
    update set RESERVA = null,
       UNIDADE = s.UNIDADE, QUANTIDADE = s.QUANTIDADE, COLUNAB = s.COLUNA20,
       COLUNAC = s.COLUNA21, COLUNAD = s.COLUNA23, COLUNAE = s.E, COLUNAF = s.COLUNA37,
       COLUNAG = 0, COLUNAH = s.H, COLUNAI = s.H, COLUNAJ = s.COLUNA31
  when not matched then insert
       (ID_OBRA, ITEM, RESERVA, UNIDADE, QUANTIDADE, COLUNAB, COLUNAC, COLUNAD, COLUNAE, COLUNAF,
        COLUNAG, COLUNAH, COLUNAI, COLUNAJ)
       values (s.ID_OBRA, s.ITEM, null, s.UNIDADE, s.QUANTIDADE, s.COLUNA20, s.COLUNA21,
               s.COLUNA23, s.E, s.COLUNA37, 0, s.H, s.H, s.COLUNA31);
-- a value past what NUMERIC(18,4) holds: the first unit whose land (H)
-- does not fit
when exception QDX_VALOR_EXCEDE, gdscode arith_except, gdscode exception_integer_overflow do
  begin
    select first 1 UNIDADE from QUADRO2
     where ID_OBRA = :IDOBRA and abs(COLUNA31 * :TERRENO) > 922337203685477e0
     order by ITEM
      into :UNIDADE;
    if (row_count = 0) then
      exception;
    execute procedure QDX_VALOR_EXCEDE_UNIDADE(:UNIDADE);
  end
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
declare variable UNIDADE varchar(40);
declare variable SOBRA bigint;
declare variable TOTAL bigint;
declare variable SOMA_G bigint;
declare variable SOMA_J bigint;
declare variable ALVO_H bigint;
declare variable RB1 double precision;
declare variable VB1 double precision;
declare variable IB1 integer;
declare variable RB2 double precision;
declare variable VB2 double precision;
declare variable IB2 integer;
declare variable RB3 double precision;
declare variable VB3 double precision;
declare variable IB3 integer;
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
  if ((select TIPO_CALCULO from OBRAS where ID = :IDOBRA) = '2') then
  begin
    -- G, J and B side by side (C and E kept aside), then C, H and E, H from
    -- the rounded J and what the rounded G leave of the lot
    delete from QDX_RATEIO;
    insert into QDX_RATEIO (ITEM, A1, A2, VALOR1, ESCALA1, PESO1, EXTRA1,
                            VALOR2, ESCALA2, PESO2, EXTRA2, VALOR3, ESCALA3, PESO3, EXTRA3)
      select ITEM, C, E, G, 100, QUANTIDADE, 0, iif(:POR_AREA = 0, J, B + C + E) / :DIVISOR, 1000000, QUANTIDADE, 0,
             B, 100, QUANTIDADE, 0
        from (select ITEM, QUANTIDADE, coalesce(COLUNAB, 0) as B, coalesce(COLUNAC, 0) as C,
                     coalesce(COLUNAE, 0) as E, coalesce(COLUNAG, 0) as G, coalesce(COLUNAJ, 0) as J
                from QUADRO4B1 where ID_OBRA = :IDOBRA);
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :SOMA_G;
    execute procedure QDX_DISTRIBUI(2, 1000000) returning_values :SOBRA, :RB2, :VB2, :IB2, :SOMA_J;
    execute procedure QDX_DISTRIBUI(3) returning_values :SOBRA, :RB3, :VB3, :IB3, :TOTAL;
    -- what the rounded exclusive land leaves of the lot (with fractional
    -- quantities each G is rounded on its own)
    if (SOMA_G is null) then
      select sum((BASE1 + EXTRA1) * 0.01 * PESO1) from QDX_RATEIO into :SEXCL;
    else
      SEXCL = SOMA_G * 0.01;
    if (SEXCL > TERRENO) then
      exception QDX_TERRENO_EXCEDIDO;
    LIVRE = TERRENO - SEXCL;
    ALVO_H = iif(SOMA_J = 1000000, cast(cast(:TERRENO as numeric(18,2)) * 100 as bigint) - SOMA_G, null);
    -- the rounded G, J and B kept (with the unit of the run, see
    -- QDX_DISTRIBUI), C, H and E in their place (each row its own source,
    -- as in QDX_QUADRO2_CALCULA)
    merge into QDX_RATEIO t
    using (select RDB$DB_KEY as CHAVE,
                  (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                  * 0.01 as G,
                  (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and (VALOR2 > :VB2 or (VALOR2 = :VB2 and ITEM <= :IB2)))), 1, 0))
                  / 1000000e0 as J,
                  (BASE3 + EXTRA3 + iif(PESO3 > 0 and (RESTO3 > :RB3 or (RESTO3 = :RB3 and (VALOR3 > :VB3 or (VALOR3 = :VB3 and ITEM <= :IB3)))), 1, 0))
                  * 0.01 as B
             from QDX_RATEIO) s
       on t.RDB$DB_KEY = s.CHAVE
     when matched then
       update set A3 = s.G, C31 = s.J, A4 = s.B,
                  VALOR1 = t.A1, EXTRA1 = 0,
                  VALOR2 = s.J * :LIVRE, ESCALA2 = 100, EXTRA2 = 0,
                  VALOR3 = t.A2, EXTRA3 = 0;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :TOTAL;
    execute procedure QDX_DISTRIBUI(2, :ALVO_H) returning_values :SOBRA, :RB2, :VB2, :IB2, :TOTAL;
    execute procedure QDX_DISTRIBUI(3) returning_values :SOBRA, :RB3, :VB3, :IB3, :TOTAL;
    merge into QUADRO4B1 t
    using (select ITEM, B, C, B + C as D, E, B + C + E as F, G, H, G + H as I, J
             from (select ITEM, A4 as B, A3 as G, C31 as J,
                          (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                          * 0.01 as C,
                          (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and (VALOR2 > :VB2 or (VALOR2 = :VB2 and ITEM <= :IB2)))), 1, 0))
                          * 0.01 as H,
                          (BASE3 + EXTRA3 + iif(PESO3 > 0 and (RESTO3 > :RB3 or (RESTO3 = :RB3 and (VALOR3 > :VB3 or (VALOR3 = :VB3 and ITEM <= :IB3)))), 1, 0))
                          * 0.01 as E
                     from QDX_RATEIO)) s
       on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
    when matched and (t.COLUNAB is distinct from s.B or t.COLUNAC is distinct from s.C
                      or t.COLUNAD is distinct from s.D or t.COLUNAE is distinct from s.E
                      or t.COLUNAF is distinct from s.F or t.COLUNAG is distinct from s.G
                      or t.COLUNAH is distinct from s.H or t.COLUNAI is distinct from s.I
                      or t.COLUNAJ is distinct from s.J) then
      update set RESERVA = null, COLUNAB = s.B, COLUNAC = s.C, COLUNAD = s.D, COLUNAE = s.E, COLUNAF = s.F,
                 COLUNAG = s.G, COLUNAH = s.H, COLUNAI = s.I, COLUNAJ = s.J;
    exit;
  end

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
    update set RESERVA = null, COLUNAD = s.D, COLUNAF = s.F, COLUNAG = s.G, COLUNAH = s.H, COLUNAI = s.G + s.H,
               COLUNAJ = s.J;
-- a value past what NUMERIC(18,4) holds: the first unit whose land (H, I)
-- does not fit
when exception QDX_VALOR_EXCEDE, gdscode arith_except, gdscode exception_integer_overflow do
  begin
    select first 1 UNIDADE from QUADRO4B1
     where ID_OBRA = :IDOBRA
       and abs(iif(:POR_AREA = 0, coalesce(COLUNAJ, 0), coalesce(COLUNAB, 0) + coalesce(COLUNAC, 0) + coalesce(COLUNAE, 0))
               / :DIVISOR * :LIVRE) + abs(coalesce(COLUNAG, 0)) > 922337203685477e0
     order by ITEM
      into :UNIDADE;
    if (row_count = 0) then
      exception;
    execute procedure QDX_VALOR_EXCEDE_UNIDADE(:UNIDADE);
  end
end^

create or alter procedure RESUMOAREA_REFAZ (IDOBRA integer)
as
declare variable TERRENO numeric(18,4);
declare variable VALOR numeric(18,4);
declare variable TIPO varchar(1);
declare variable UNIDADE varchar(40);
declare variable SOBRA bigint;
declare variable TOTAL bigint;
declare variable SOMA_F bigint;
declare variable ALVO_V bigint;
declare variable ALVO_P bigint;
declare variable RB1 double precision;
declare variable VB1 double precision;
declare variable IB1 integer;
declare variable RB2 double precision;
declare variable VB2 double precision;
declare variable IB2 integer;
declare variable RB3 double precision;
declare variable VB3 double precision;
declare variable IB3 integer;
begin
  select coalesce(AREA_TERRENO, 0), coalesce(VALOR_TERRENO, 0), TIPO_CALCULO from OBRAS where ID = :IDOBRA
    into :TERRENO, :VALOR, :TIPO;
  TERRENO = coalesce(TERRENO, 0);
  VALOR = coalesce(VALOR, 0);
  if (TIPO = '2') then
  begin
    -- the fraction and the private area's parts side by side (the common
    -- area kept aside), then the common area, the value and the land share
    -- from the rounded fraction (an earlier calculation's scratch rows
    -- cleared first, as in QDX_QUADRO2_CALCULA)
    delete from QDX_RATEIO;
    insert into QDX_RATEIO (ITEM, UNIDADE, Q, A1, VALOR1, ESCALA1, PESO1, EXTRA1,
                            VALOR2, ESCALA2, PESO2, EXTRA2, VALOR3, ESCALA3, PESO3, EXTRA3)
      select ITEM, UNIDADE, QUANTIDADE, COLUNA28 + COLUNA35, COLUNA31, 1000000, QUANTIDADE, 0,
             COLUNA20, 100, QUANTIDADE, 0, COLUNA21, 100, QUANTIDADE, 0
        from QUADRO2 where ID_OBRA = :IDOBRA;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :SOMA_F;
    execute procedure QDX_DISTRIBUI(2) returning_values :SOBRA, :RB2, :VB2, :IB2, :TOTAL;
    execute procedure QDX_DISTRIBUI(3) returning_values :SOBRA, :RB3, :VB3, :IB3, :TOTAL;
    ALVO_V = iif(SOMA_F = 1000000, cast(cast(:VALOR as numeric(18,2)) * 100 as bigint), null);
    ALVO_P = iif(SOMA_F = 1000000, cast(:TERRENO * 1000000e0 as bigint), null);
    -- the rounded fraction and private areas kept (with the unit of the
    -- run, see QDX_DISTRIBUI), the common area, the value and the land
    -- share in their place (each row its own source, as in
    -- QDX_QUADRO2_CALCULA)
    merge into QDX_RATEIO t
    using (select RDB$DB_KEY as CHAVE,
                  (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                  / 1000000e0 as F,
                  (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and (VALOR2 > :VB2 or (VALOR2 = :VB2 and ITEM <= :IB2)))), 1, 0))
                  * 0.01 as A20,
                  (BASE3 + EXTRA3 + iif(PESO3 > 0 and (RESTO3 > :RB3 or (RESTO3 = :RB3 and (VALOR3 > :VB3 or (VALOR3 = :VB3 and ITEM <= :IB3)))), 1, 0))
                  * 0.01 as A21
             from QDX_RATEIO) s
       on t.RDB$DB_KEY = s.CHAVE
     when matched then
       update set C31 = s.F, A2 = s.A20, A3 = s.A21,
                  VALOR1 = t.A1, ESCALA1 = 100, EXTRA1 = 0,
                  VALOR2 = s.F * :VALOR, EXTRA2 = 0,
                  VALOR3 = s.F * :TERRENO, ESCALA3 = 1000000, EXTRA3 = 0;
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :TOTAL;
    execute procedure QDX_DISTRIBUI(2, :ALVO_V) returning_values :SOBRA, :RB2, :VB2, :IB2, :TOTAL;
    execute procedure QDX_DISTRIBUI(3, :ALVO_P) returning_values :SOBRA, :RB3, :VB3, :IB3, :TOTAL;
    merge into RESUMOAREA t
    using (select ITEM, UNIDADE, Q, AP, AC, AP + AC as T, F, V, P
             from (select ITEM, UNIDADE, Q, A2 + A3 as AP, C31 as F,
                          (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                          * 0.01 as AC,
                          (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and (VALOR2 > :VB2 or (VALOR2 = :VB2 and ITEM <= :IB2)))), 1, 0))
                          * 0.01 as V,
                          (BASE3 + EXTRA3 + iif(PESO3 > 0 and (RESTO3 > :RB3 or (RESTO3 = :RB3 and (VALOR3 > :VB3 or (VALOR3 = :VB3 and ITEM <= :IB3)))), 1, 0))
                          / 1000000e0 as P
                     from QDX_RATEIO)) s
       on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
    when matched and (t.UNIDADE is distinct from s.UNIDADE or t.QUANTIDADE is distinct from s.Q
                      or t.AREA_PRIVATIVA is distinct from s.AP or t.AREA_COMUM is distinct from s.AC
                      or t.AREA_TOTAL is distinct from s.T or t.FRACAO_SOLO is distinct from s.F
                      or t.VALOR_FRACAO is distinct from s.V or t.PERCENTUAL_SOLO is distinct from s.P) then
      update set RESERVA = null,
         UNIDADE = s.UNIDADE, QUANTIDADE = s.Q, AREA_PRIVATIVA = s.AP, AREA_COMUM = s.AC,
         AREA_TOTAL = s.T, FRACAO_SOLO = s.F, VALOR_FRACAO = s.V, PERCENTUAL_SOLO = s.P
    when not matched then insert
         (ID_OBRA, ITEM, RESERVA, UNIDADE, QUANTIDADE, AREA_PRIVATIVA, AREA_COMUM, AREA_TOTAL,
          FRACAO_SOLO, VALOR_FRACAO, PERCENTUAL_SOLO)
         values (:IDOBRA, s.ITEM, null, s.UNIDADE, s.Q, s.AP, s.AC, s.T, s.F, s.V, s.P);
    exit;
  end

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
    update set RESERVA = null,
       UNIDADE = s.UNIDADE, QUANTIDADE = s.QUANTIDADE, AREA_PRIVATIVA = s.COLUNA23,
       AREA_COMUM = s.AC, AREA_TOTAL = s.COLUNA37, FRACAO_SOLO = s.COLUNA31,
       VALOR_FRACAO = s.V, PERCENTUAL_SOLO = s.P
  when not matched then insert
       (ID_OBRA, ITEM, RESERVA, UNIDADE, QUANTIDADE, AREA_PRIVATIVA, AREA_COMUM, AREA_TOTAL,
        FRACAO_SOLO, VALOR_FRACAO, PERCENTUAL_SOLO)
       values (s.ID_OBRA, s.ITEM, null, s.UNIDADE, s.QUANTIDADE, s.COLUNA23, s.AC, s.COLUNA37,
               s.COLUNA31, s.V, s.P);
-- a value past what NUMERIC(18,4) holds: the first unit whose land value (VALOR_FRACAO)
-- does not fit
when exception QDX_VALOR_EXCEDE, gdscode arith_except, gdscode exception_integer_overflow do
  begin
    select first 1 UNIDADE from QUADRO2
     where ID_OBRA = :IDOBRA and abs(COLUNA31 * :VALOR) > 922337203685477e0
     order by ITEM
      into :UNIDADE;
    if (row_count = 0) then
      exception;
    execute procedure QDX_VALOR_EXCEDE_UNIDADE(:UNIDADE);
  end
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
declare variable TIPO varchar(1);
declare variable UNIDADE varchar(40);
declare variable SOBRA bigint;
declare variable TOTAL bigint;
declare variable SOMA_F bigint;
declare variable ALVO_V bigint;
declare variable ALVO_P bigint;
declare variable RB1 double precision;
declare variable VB1 double precision;
declare variable IB1 integer;
declare variable RB2 double precision;
declare variable VB2 double precision;
declare variable IB2 integer;
declare variable RB3 double precision;
declare variable VB3 double precision;
declare variable IB3 integer;
begin
  select coalesce(AREA_TERRENO, 0), coalesce(VALOR_TERRENO, 0), TIPO_CALCULO from OBRAS where ID = :IDOBRA
    into :TERRENO, :VALOR, :TIPO;
  TERRENO = coalesce(TERRENO, 0);
  VALOR = coalesce(VALOR, 0);
  select count(*), sum(FRACAO_SOLO * QUANTIDADE),
         sum((coalesce(AREA_PRIVATIVA, 0) + coalesce(AREA_COMUM, 0)) * QUANTIDADE)
    from RESUMOAREA where ID_OBRA = :IDOBRA
    into :N, :SG, :SF;
  if (N = 0) then
    exit;
  execute procedure QDX_COEFICIENTE(:SG, :SF, :N) returning_values :DIVISOR, :POR_AREA;
  if (TIPO = '2') then
  begin
    -- the private and common areas and the fraction side by side, then the
    -- value and the land share from the rounded fraction
    delete from QDX_RATEIO;
    insert into QDX_RATEIO (ITEM, VALOR1, ESCALA1, PESO1, EXTRA1, VALOR2, ESCALA2, PESO2, EXTRA2,
                            VALOR3, ESCALA3, PESO3, EXTRA3)
      select ITEM, AP, 100, QUANTIDADE, 0, AC, 100, QUANTIDADE, 0,
             iif(:POR_AREA = 0, F, AP + AC) / :DIVISOR, 1000000, QUANTIDADE, 0
        from (select ITEM, QUANTIDADE, coalesce(AREA_PRIVATIVA, 0) as AP, coalesce(AREA_COMUM, 0) as AC,
                     coalesce(FRACAO_SOLO, 0) as F
                from RESUMOAREA where ID_OBRA = :IDOBRA);
    execute procedure QDX_DISTRIBUI(1) returning_values :SOBRA, :RB1, :VB1, :IB1, :TOTAL;
    execute procedure QDX_DISTRIBUI(2) returning_values :SOBRA, :RB2, :VB2, :IB2, :TOTAL;
    execute procedure QDX_DISTRIBUI(3, 1000000) returning_values :SOBRA, :RB3, :VB3, :IB3, :SOMA_F;
    ALVO_V = iif(SOMA_F = 1000000, cast(cast(:VALOR as numeric(18,2)) * 100 as bigint), null);
    ALVO_P = iif(SOMA_F = 1000000, cast(:TERRENO * 1000000e0 as bigint), null);
    -- the rounded areas and fraction kept (with the unit of the run, see
    -- QDX_DISTRIBUI), the value and the land share in their place (each row
    -- its own source, as in QDX_QUADRO2_CALCULA)
    merge into QDX_RATEIO t
    using (select RDB$DB_KEY as CHAVE,
                  (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                  * 0.01 as AP,
                  (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and (VALOR2 > :VB2 or (VALOR2 = :VB2 and ITEM <= :IB2)))), 1, 0))
                  * 0.01 as AC,
                  (BASE3 + EXTRA3 + iif(PESO3 > 0 and (RESTO3 > :RB3 or (RESTO3 = :RB3 and (VALOR3 > :VB3 or (VALOR3 = :VB3 and ITEM <= :IB3)))), 1, 0))
                  / 1000000e0 as F
             from QDX_RATEIO) s
       on t.RDB$DB_KEY = s.CHAVE
     when matched then
       update set A1 = s.AP, A2 = s.AC, C31 = s.F,
                  VALOR1 = s.F * :VALOR, EXTRA1 = 0,
                  VALOR2 = s.F * :TERRENO, ESCALA2 = 1000000, EXTRA2 = 0;
    execute procedure QDX_DISTRIBUI(1, :ALVO_V) returning_values :SOBRA, :RB1, :VB1, :IB1, :TOTAL;
    execute procedure QDX_DISTRIBUI(2, :ALVO_P) returning_values :SOBRA, :RB2, :VB2, :IB2, :TOTAL;
    merge into RESUMOAREA t
    using (select ITEM, A1 as AP, A2 as AC, A1 + A2 as T, C31 as F,
                  (BASE1 + EXTRA1 + iif(PESO1 > 0 and (RESTO1 > :RB1 or (RESTO1 = :RB1 and (VALOR1 > :VB1 or (VALOR1 = :VB1 and ITEM <= :IB1)))), 1, 0))
                  * 0.01 as V,
                  (BASE2 + EXTRA2 + iif(PESO2 > 0 and (RESTO2 > :RB2 or (RESTO2 = :RB2 and (VALOR2 > :VB2 or (VALOR2 = :VB2 and ITEM <= :IB2)))), 1, 0))
                  / 1000000e0 as P
             from QDX_RATEIO) s
       on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
    when matched and (t.AREA_PRIVATIVA is distinct from s.AP or t.AREA_COMUM is distinct from s.AC
                      or t.AREA_TOTAL is distinct from s.T or t.FRACAO_SOLO is distinct from s.F
                      or t.VALOR_FRACAO is distinct from s.V or t.PERCENTUAL_SOLO is distinct from s.P) then
      update set RESERVA = null, AREA_PRIVATIVA = s.AP, AREA_COMUM = s.AC, AREA_TOTAL = s.T,
                 FRACAO_SOLO = s.F, VALOR_FRACAO = s.V, PERCENTUAL_SOLO = s.P;
    exit;
  end

  merge into RESUMOAREA t
  using (select ITEM, T, F, QDX_VALOR(F * :VALOR) as V, F * :TERRENO as P
           from (select ITEM, T, iif(:POR_AREA = 0, F, T) / :DIVISOR as F
                   from (select ITEM, coalesce(AREA_PRIVATIVA, 0) + coalesce(AREA_COMUM, 0) as T,
                                coalesce(FRACAO_SOLO, 0) as F
                           from RESUMOAREA where ID_OBRA = :IDOBRA))) s
     on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
  when matched and (t.AREA_TOTAL is distinct from s.T or t.FRACAO_SOLO is distinct from s.F
                    or t.VALOR_FRACAO is distinct from s.V or t.PERCENTUAL_SOLO is distinct from s.P) then
    update set RESERVA = null, AREA_TOTAL = s.T, FRACAO_SOLO = s.F, VALOR_FRACAO = s.V, PERCENTUAL_SOLO = s.P;
-- a value past what NUMERIC(18,4) holds: the first unit whose land value (VALOR_FRACAO)
-- does not fit
when exception QDX_VALOR_EXCEDE, gdscode arith_except, gdscode exception_integer_overflow do
  begin
    select first 1 UNIDADE from RESUMOAREA
     where ID_OBRA = :IDOBRA
       and abs(iif(:POR_AREA = 0, coalesce(FRACAO_SOLO, 0), coalesce(AREA_PRIVATIVA, 0) + coalesce(AREA_COMUM, 0))
               / :DIVISOR * :VALOR) > 922337203685477e0
     order by ITEM
      into :UNIDADE;
    if (row_count = 0) then
      exception;
    execute procedure QDX_VALOR_EXCEDE_UNIDADE(:UNIDADE);
  end
end^

set term ; ^
