-- What the iFood tests add to tests/support/catalogo.sql: an add-on (menu 3, kind 2) and
-- two card brands, so the orders below resolve every code.
INSERT INTO item (id_item, id_tipo, item_nome, item_descricao) VALUES (8, 1, 'Borda Catupiry', '');
INSERT INTO preco (id_preco, id_item, id_tamanho, id, preco, ativo, diasemana, uuid) VALUES
  (11, 8, 1, 'A01', 6.00, 1, 127, '-');
INSERT INTO cardapio (id_cardapio, id_menu, id_preco, ativo) VALUES (9, 3, 11, 1);
INSERT INTO bandeira_cartaocredito (id_bandeira, nomebandeira, posicao, ativo, codigo, taxa) VALUES
  (1, 'MASTERCARD', 1, 1, 'MC', 0), (2, 'VISA', 2, 1, 'VIS', 0), (3, 'DINHEIRO', 3, 1, 'DIN', 0);
