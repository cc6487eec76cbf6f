-- Stock, ingredients and mark-up ranges over the shared catalogue (load catalogo.sql first).
-- Ingredients: Farinha (price 7, 10.00 a 1000 g package) and Queijo ralado (price 8, 20.00 a
-- 500 g package), both in the ingredients section. Calabresa (price 1, 50.00) uses 250 g of
-- flour and 50 g of cheese; Mussarela (price 3) uses the same 50 g of cheese.
INSERT INTO tamanho (id_tamanho, tamanho, codpdv) VALUES (6, 'Grama', 'GR');
UPDATE preco SET id_tamanho = 6 WHERE id_preco IN (7, 8);
INSERT INTO menu (id_menu, itemmenu, tipomenu, opcoes, sequencia, minsel) VALUES (6, 'Insumos', 8, 1, 99, 1);
INSERT INTO cardapio (id_cardapio, id_menu, id_preco, ativo) VALUES (9, 6, 7, 1), (10, 6, 8, 1);
UPDATE preco SET preco = 20.00 WHERE id_preco = 8;
INSERT INTO consumivel (id_consumivel, id_precoitem, embalagem) VALUES (1, 7, 1000), (2, 8, 500);
INSERT INTO quant_ingrediente (id_quantingr, id_consumivel, quant) VALUES (1, 1, 250), (2, 2, 50);
INSERT INTO relacaoconsumiveis (id_relconsumiveis, id_preco, id_quantingr) VALUES (1, 1, 1), (2, 1, 2), (3, 3, 2);
INSERT INTO estoque (id_estoque, id_preco, quant, qmin, qopt, controle) VALUES
  (2, 7, 2500, 1000, 3000, 1), (3, 8, 333.333, 0, 1000, 0);
INSERT INTO perc_venda (id_percvenda, nomefaixa, percentual) VALUES (1, 'Bebidas', 30), (2, 'Mercearia', 35);
