-- A small catalogue for the query-layer tests of catalogue, promotions and stock.
INSERT INTO tipo (id_tipo, tipo) VALUES (1, 'Pizza'), (2, 'Bebida'), (3, 'Insumo');
INSERT INTO tamanho (id_tamanho, tamanho, codpdv) VALUES
  (1, 'Grande', 'G'), (2, 'Pequena', 'P'), (3, 'Lata', 'L'), (4, 'Kg', 'X'), (5, 'Litro', 'X');
INSERT INTO item (id_item, id_tipo, item_nome, item_descricao) VALUES
  (1, 1, 'Calabresa Especial', 'molho de tomate e cebola'),
  (2, 1, 'Mussarela', 'queijo e oregano'),
  (3, 2, 'Coca Cola', 'refrigerante'),
  (4, 1, 'Portuguesa', 'so aos domingos'),
  (5, 1, 'Marguerita', 'pausada'),
  (6, 3, 'Farinha', ''),
  (7, 3, 'Queijo ralado', '');
INSERT INTO preco (id_preco, id_item, id_tamanho, id, preco, ativo, cbarraspreco, diasemana, uuid, promocao, quantpromo) VALUES
  (1, 1, 1, 'P01', 50.00, 1, '7890001', 127, '-', 35.00, 0),
  (2, 1, 2, 'P02', 30.00, 1, NULL, 127, '-', 0, 3),
  (3, 2, 1, 'P03', 45.00, 1, NULL, 127, 'ifood-3', 0, 0),
  (4, 3, 3, 'B01', 6.00, 1, '7894900011517', 127, '-', 0, 0),
  (5, 4, 1, 'P05', 48.00, 1, NULL, 64, '-', 0, 0),
  (6, 5, 1, 'P06', 40.00, 0, NULL, 127, '-', 0, 0),
  (7, 6, 4, 'I01', 10.00, 1, NULL, 127, '-', 0, 0),
  (8, 7, 4, 'I02', 20.00, 1, NULL, 127, '-', 0, 0),
  (9, 2, 2, 'P03', 28.00, 1, NULL, 127, '-', 0, 0),
  (10, 1, 3, 'P03', 9.00, 1, NULL, 64, '-', 0, 0);
INSERT INTO menu (id_menu, itemmenu, tipomenu, opcoes, sequencia, minsel) VALUES
  (1, 'Pizzas', 1, 2, 1, 0), (2, 'Bebidas', 1, 1, 2, 0), (3, 'Bordas', 2, 1, 3, 0),
  (4, 'Sem cebola', 16, 5, 4, 0), (5, 'Tamanho', 4, 1, 5, 1);
INSERT INTO cardapio (id_cardapio, id_menu, id_preco, ativo) VALUES
  (1, 1, 1, 1), (2, 1, 2, 1), (3, 1, 3, 1), (4, 2, 4, 1), (5, 1, 5, 1), (6, 1, 6, 1), (7, 1, 9, 1), (8, 1, 10, 1);
INSERT INTO submenu (id_submenu, id_cardapio, id_menu, `max`) VALUES (1, 1, 3, 2), (2, 1, 5, 1);
INSERT INTO estoque (id_estoque, id_preco, quant, qmin, qopt, controle) VALUES (1, 4, 10, 2, 5, 1);
