-- Flavours, add-on sections, extras with stock and a controlled ingredient, loaded on top
-- of catalogo.sql for the add-on chooser, the order-line helpers and the catalogue windows.
-- Ids from 100 so the rows of catalogo.sql keep their meaning.
SET NAMES utf8mb4;

INSERT INTO tipo (id_tipo, tipo) VALUES (100, 'Adicional');

-- Flavours of the "Pizzas" section (menu 1): 40.00, 50.00 (3 or more at 35.00), 45.00.
INSERT INTO item (id_item, id_tipo, item_nome, item_descricao) VALUES
  (100, 1, 'Quatro Queijos', 'mussarela, provolone, parmesão e gorgonzola'),
  (101, 1, 'Frango', 'frango desfiado e catupiry'),
  (102, 1, 'Atum', 'atum e cebola'),
  (110, 100, 'Bacon', ''),
  (111, 100, 'Catupiry', ''),
  (112, 100, 'Cheddar', ''),
  (113, 100, 'Borda Cheddar', ''),
  (114, 100, 'Sem cebola', ''),
  (115, 100, 'Azeitona', ''),
  (120, 3, 'Frango desfiado', '');
INSERT INTO preco (id_preco, id_item, id_tamanho, id, preco, ativo, vendafrac, diasemana, promocao, quantpromo) VALUES
  (100, 100, 1, 'PZ40', 40.00, 1, 1, 127, 0, 0),
  (101, 101, 1, 'PZ50', 50.00, 1, 1, 127, 35.00, 3),
  (102, 102, 1, 'PZ45', 45.00, 1, 1, 127, 0, 0),
  (110, 110, 1, 'AD1', 5.00, 1, 0, 127, 0, 0),
  (111, 111, 1, 'AD2', 4.00, 1, 0, 127, 0, 0),
  (112, 112, 1, 'AD3', 3.00, 1, 0, 127, 0, 0),
  (113, 113, 1, 'BD1', 8.00, 1, 0, 127, 0, 0),
  (114, 114, 1, 'OB1', 0.00, 1, 0, 127, 0, 0),
  (115, 115, 1, 'AD9', 2.00, 1, 0, 127, 0, 0),
  (120, 120, 4, 'IN1', 20.00, 1, 0, 127, 0, 0);

-- Add-on sections: two named "Adicionais" (kinds 2 and 4), a mandatory edge, remarks
-- that take nothing (opcoes 0) and an ingredients section that is never offered.
INSERT INTO menu (id_menu, itemmenu, tipomenu, opcoes, sequencia, minsel) VALUES
  (100, 'Adicionais', 2, 2, 10, 0),
  (101, 'Bordas Recheadas', 2, 1, 11, 1),
  (102, 'Observações', 16, 0, 12, 0),
  (103, 'Adicionais', 4, 3, 13, 0),
  (104, 'Insumos', 8, 1, 14, 0);

INSERT INTO cardapio (id_cardapio, id_menu, id_preco, ativo) VALUES
  (100, 1, 100, 1), (101, 1, 101, 1), (102, 1, 102, 1),
  (110, 100, 110, 1), (111, 100, 111, 1), (112, 100, 112, 1),
  (113, 101, 113, 1), (114, 102, 114, 1), (115, 103, 115, 1), (120, 104, 120, 1);

-- Quatro Queijos offers extras, edges and remarks; Frango extras, edges and the second
-- "Adicionais"; Atum extras only.
INSERT INTO submenu (id_submenu, id_cardapio, id_menu, `max`) VALUES
  (100, 100, 100, 2), (101, 100, 101, 1), (102, 100, 102, 0),
  (103, 101, 100, 2), (104, 101, 101, 1), (105, 101, 103, 3),
  (106, 102, 100, 2);

-- Stock: Bacon plenty, Catupiry below its minimum, Cheddar between minimum and optimum;
-- the flavours Quatro Queijos and Frango controlled.
INSERT INTO estoque (id_estoque, id_preco, quant, qmin, qopt, controle) VALUES
  (100, 110, 10, 2, 5, 1),
  (101, 111, 1, 2, 5, 1),
  (102, 112, 3, 2, 5, 1),
  (103, 100, 20, 2, 5, 1),
  (104, 101, 2, 1, 1, 1),
  (105, 120, 0.5, 0.2, 2, 1);

-- Frango consumes 0.3 of the controlled "Frango desfiado" per unit: one unit passes below
-- the optimum, two run short.
INSERT INTO consumivel (id_consumivel, id_precoitem, embalagem) VALUES (100, 120, 1);
INSERT INTO quant_ingrediente (id_quantingr, id_consumivel, quant) VALUES (100, 100, 0.3);
INSERT INTO relacaoconsumiveis (id_relconsumiveis, id_preco, id_quantingr) VALUES (100, 101, 100);
