-- A small building computed by hand in the tests (work ID 1):
--   Quadro I: ground floor (1x) with proportional common areas 12/13/14 =
--   40/10/5; standard floor repeated 3x with two flats (private 100) and
--   proportional common area 20 -> T12 = 100, T13 = 10, T14 = 5.
--   Quadro II: flat (6 identical units, 30 = 50) and shop (1 unit, 20/21/22 =
--   80/10/5, 26/27 = 30/15 -> 23 = 90, 28 = 30, 30 = 100) -> T30 = 400.
insert into OBRAS (CODIGO, OBRA, AREA_TERRENO, VALOR_TERRENO) values ('PEQ', 'Prédio pequeno', 1000, 500000);
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA12, COLUNA13, COLUNA14, QUANTIDADE)
  values (1, 1, 'Térreo', 40, 10, 5, 1);
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, COLUNA12, QUANTIDADE)
  values (1, 2, 'Tipo', 100, 20, 3);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE)
  values (1, 1, 'Apto', 50, 6);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA26, COLUNA27, QUANTIDADE)
  values (1, 2, 'Loja', 80, 10, 5, 30, 15, 1);
update QUADRO3 set TOTALQ3 = 1000000 where ID_OBRA = 1;
