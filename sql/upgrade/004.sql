/*
 * Version 3 -> 4: the rounding of mode "2" and the Quadro IV-A calculation do
 * less work for the same results.
 *   - The rounding finds the leading run of a sheet of one unit per row by a
 *     plain sort (QDX_DISTRIBUI).
 *   - QUADRO4_CALC checks column 51 in the pass that adds up the totals,
 *     and in mode "2" adds them up from the scratch copy its rounding uses.
 * Only procedure bodies change; every stored value stays as it is.
 */

set term ^ ;

create or alter procedure QDX_DISTRIBUI
returns (SOBRA bigint)
as
declare variable R bigint;
declare variable ANTES bigint;
declare variable PESO numeric(18,4);
declare variable ITEM integer;
declare variable FRACIONARIO integer;
declare variable RB double precision;
declare variable IB integer;
declare variable CUM numeric(18,4);
declare variable PESO_MAXIMO numeric(18,4);
begin
  select round(sum(VALOR * PESO) * max(ESCALA), 0) - sum(BASE * PESO),
         max(iif(PESO <> trunc(PESO), 1, 0)), max(PESO)
    from QDX_RATEIO into :R, :FRACIONARIO, :PESO_MAXIMO;
  if (FRACIONARIO = 1) then
  begin
    update QDX_RATEIO set EXTRA = iif(RESTO >= 0.5, 1, 0);
    SOBRA = 0;
    exit;
  end
  R = coalesce(R, 0);
  if (R <= 0) then
  begin
    SOBRA = 0;
    exit;
  end
  -- 1st pass, the leading run of rows that all fit: found by its last row
  -- (remainder RB, ITEM IB), then marked by one statement
  if (PESO_MAXIMO <= 1) then
  begin
    -- the R-th row of the order; with fewer rows, the loops below give
    -- each its unit in the same order
    CUM = R;
    select RESTO, ITEM from QDX_RATEIO
     where RESTO > 0 and PESO > 0
     order by RESTO desc, ITEM
      rows :R to :R
      into :RB, :IB;
  end
  else
    select first 1 RESTO, ITEM, CUM from (
        select RESTO, ITEM, sum(PESO) over (order by RESTO desc, ITEM) as CUM
          from QDX_RATEIO where RESTO > 0 and PESO > 0)
     where CUM <= :R
     order by CUM desc
      into :RB, :IB, :CUM;
  if (row_count > 0) then
  begin
    update QDX_RATEIO set EXTRA = 1
     where RESTO > 0 and PESO > 0 and (RESTO > :RB or (RESTO = :RB and ITEM <= :IB));
    R = R - CUM;
  end
  -- 1st pass, the rest: rows after the run that did not fit
  if (R > 0) then
    for select ITEM, PESO from QDX_RATEIO
         where RESTO > 0 and PESO > 0 and EXTRA = 0
         order by RESTO desc, ITEM
        into :ITEM, :PESO
    do
    begin
      if (R <= 0) then
        leave;
      if (PESO <= R) then
      begin
        update QDX_RATEIO set EXTRA = 1 where ITEM = :ITEM;
        R = R - PESO;
      end
    end
  -- further passes
  ANTES = -1;
  while (R > 0 and R <> ANTES) do
  begin
    ANTES = R;
    for select ITEM, PESO from QDX_RATEIO
         where PESO > 0
         order by RESTO desc, ITEM
        into :ITEM, :PESO
    do
    begin
      if (R <= 0) then
        leave;
      if (PESO <= R) then
      begin
        update QDX_RATEIO set EXTRA = EXTRA + 1 where ITEM = :ITEM;
        R = R - PESO;
      end
    end
  end
  SOBRA = R;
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
declare variable EXCEDE integer;
begin
  TOTALQ3 = coalesce((select TOTALQ3 from QUADRO3 where ID_OBRA = :IDOBRA), 0);
  TIPO = (select TIPO_CALCULO from OBRAS where ID = :IDOBRA);

  -- the totals and the check of column 51 in one pass over the rows (in mode
  -- "2", over the scratch copy that its rounding needs anyway); the
  -- offending unit is looked up only when there is one
  delete from QDX_RATEIO;
  if (TIPO = '2') then
  begin
    insert into QDX_RATEIO (ITEM, Q, S51, C31, A37, A38, PESO, VALOR, ESCALA, EXTRA)
      select a.ITEM, q.QUANTIDADE, coalesce(a.COLUNA51, 0), q.COLUNA31, q.COLUNA37, q.COLUNA38,
             q.QUANTIDADE, q.COLUNA31 * :TOTALQ3, 100, 0
        from QUADRO4A a
        join QUADRO2 q on q.ID_OBRA = a.ID_OBRA and q.ITEM = a.ITEM
       where a.ID_OBRA = :IDOBRA;
    select count(*), sum(A38 * Q), sum(C31 * (Q - S51)), sum(A37 * S51),
           max(iif(S51 > Q or S51 < 0, 1, 0))
      from QDX_RATEIO
      into :N, :T40, :T43, :T48, :EXCEDE;
  end
  else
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

  if (TIPO = '2') then
  begin
    -- mode "2": rounded sheet; 41 first, weighted by the units of the row
    -- (50), then 44, 45, 46 and 49 weighted by the units that bear the cost
    -- (52); each step keeps the rounded result of the previous one and sets
    -- the next exact value
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set A41 = (BASE + EXTRA) * 0.01, PESO = Q - S51, VALOR = C31 / :T43,
                          ESCALA = 1000000, EXTRA = 0;
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set C44 = (BASE + EXTRA) / 1000000e0, VALOR = (BASE + EXTRA) / 1000000e0 * :T40,
                          ESCALA = 100, EXTRA = 0;
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set A45 = (BASE + EXTRA) * 0.01, VALOR = C44 * :TOTALQ3, EXTRA = 0;
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set A46 = (BASE + EXTRA) * 0.01, VALOR = C44 * :T48, EXTRA = 0;
    execute procedure QDX_DISTRIBUI returning_values :SOBRA;
    update QDX_RATEIO set A49 = (BASE + EXTRA) * 0.01;
  end

  -- other modes straight from Quadro II, mode "2" from QDX_RATEIO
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
                  where a.ID_OBRA = :IDOBRA and :TIPO is distinct from '2')
         union all
         select ITEM, Q, S51, C31, A37, A38, C44, A41, A45, A46, A49 from QDX_RATEIO) s
     on t.ID_OBRA = :IDOBRA and t.ITEM = s.ITEM
  when matched and (t.COLUNA40 is distinct from s.A38 or t.COLUNA41 is distinct from s.A41
                    or t.COLUNA42 is distinct from s.C31 or t.COLUNA43 is distinct from s.C31
                    or t.COLUNA44 is distinct from s.C44 or t.COLUNA45 is distinct from s.A45
                    or t.COLUNA46 is distinct from s.A46 or t.COLUNA47 is distinct from s.A46 - s.A41
                    or t.COLUNA48 is distinct from s.A37 or t.COLUNA49 is distinct from s.A49
                    or t.COLUNA50 is distinct from s.Q or t.COLUNA51 is distinct from s.S51
                    or t.COLUNA52 is distinct from s.Q - s.S51) then
    update set COLUNA40 = s.A38, COLUNA41 = s.A41, COLUNA42 = s.C31, COLUNA43 = s.C31,
               COLUNA44 = s.C44, COLUNA45 = s.A45, COLUNA46 = s.A46, COLUNA47 = s.A46 - s.A41,
               COLUNA48 = s.A37, COLUNA49 = s.A49,
               COLUNA50 = s.Q, COLUNA51 = s.S51, COLUNA52 = s.Q - s.S51;
  delete from QDX_RATEIO;
end^

set term ; ^
