-- The benchmarks' work: 200 floors (Quadro I) and 5 000 units (Quadro II), 25 units per
-- floor in 5 layouts, one unit in every 40 given in payment of the land. Both bench-db
-- and bench-quadros build it from this file, on an empty database (the work gets ID 1).
-- A session that set the context variable QDX_PAVIMENTOS first gets that many floors
-- instead (bench-db's 20 000 units: 800).
set term ^ ;
execute block as
declare variable ID integer;
declare variable F integer = 1;
declare variable PAVIMENTOS integer;
declare variable U integer;
declare variable N integer = 0;
begin
  PAVIMENTOS = coalesce(cast(rdb$get_context('USER_SESSION', 'QDX_PAVIMENTOS') as integer), 200);
  insert into OBRAS (CODIGO, OBRA, AREA_TERRENO, VALOR_TERRENO)
    values ('BENCH', 'Torre de ' || :PAVIMENTOS || ' pavimentos', 12345.67, 98765432.10) returning ID into :ID;
  while (F <= PAVIMENTOS) do
  begin
    insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, COLUNA3, COLUNA4, COLUNA12, COLUNA13, COLUNA14, QUANTIDADE)
      values (:ID, :F, 'Pavimento ' || :F, 1700 + mod(:F, 7) * 3.17, 90.3, 45.15, 88.41 + mod(:F, 3), 12.7, 6.35, 1);
    U = 1;
    while (U <= 25) do
    begin
      N = N + 1;
      insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA25, COLUNA26, COLUNA27, QUANTIDADE)
        values (:ID, :N, 'Unidade ' || :F || '-' || :U, 55.13 + mod(:U, 5) * 7.31, 3.61 + mod(:U, 3), 1.8 + mod(:U, 3) * 0.5,
                0, 12.5, 6.25, 1);
      U = U + 1;
    end
    F = F + 1;
  end
  update QUADRO4A set COLUNA51 = 1 where ID_OBRA = :ID and mod(ITEM, 40) = 0;
  update QUADRO3 set TOTALQ3 = 987654321.98 where ID_OBRA = :ID;
end^
set term ; ^
commit;
