-- Orders, payments and cash documents for the printed forms, loaded on top of dados.sql
-- (store, users, customers 1 Ana and 2 Bruno). Ids from 200 unless an example needs its
-- own number. Times are of 2024-03-09 in the shop's zone (-03:00): 1710018000 is 18:00,
-- 1710022500 19:15, 1710025800 20:10, 1710036000 23:00.
SET NAMES utf8mb4;

INSERT INTO modo_pag (id_modopag, modo_pagamento, mask, ordem, ativo) VALUES
  (200, 'DINHEIRO', 1, 1, 1), (201, 'CARTÃO', 2, 2, 1), (202, 'PAGO ONLINE', 32, 3, 1), (203, 'CARNE', 128, 4, 1);
INSERT INTO bandeira_cartaocredito (id_bandeira, nomebandeira, posicao, ativo) VALUES (200, 'Visa', 1, 1), (201, 'Master', 2, 1);

-- Catalogue routed to the printers: item.cean 1 customer's ticket, 2 grill, 4 kitchen,
-- 8 drinks. Queijo Minas is sold by weight; Embalagem is routed nowhere.
INSERT INTO tipo (id_tipo, tipo) VALUES (200, 'Pizza'), (201, 'Bebida'), (202, 'Adicional'), (203, 'Lanche'), (204, 'Frios');
INSERT INTO tamanho (id_tamanho, tamanho, codpdv) VALUES (200, 'Grande', 'G'), (201, 'Lata', 'L'), (202, 'Kg', 'K'), (203, 'Copo', 'C');
INSERT INTO item (id_item, id_tipo, item_nome, item_descricao, cean) VALUES
  (200, 200, 'Calabresa', '', '5'),
  (201, 200, 'Mussarela', '', '5'),
  (202, 201, 'Coca Cola', '', '9'),
  (203, 203, 'X-Burguer', '', '3'),
  (204, 202, 'Catupiry', '', '5'),
  (205, 204, 'Queijo Minas', '', '1'),
  (206, 200, 'Portuguesa', '', '5'),
  (207, 201, 'Suco de Laranja', '', '9'),
  (208, 202, 'Embalagem', '', '0');
INSERT INTO preco (id_preco, id_item, id_tamanho, id, preco, ativo, vendafrac) VALUES
  (200, 200, 200, 'PZ1', 40.00, 1, 1),
  (201, 201, 200, 'PZ2', 50.00, 1, 1),
  (202, 202, 201, 'BB1', 6.00, 1, 0),
  (203, 203, 200, 'LC1', 25.00, 1, 0),
  (204, 204, 200, 'AD1', 5.00, 1, 0),
  (205, 205, 202, 'KG1', 40.00, 1, 0),
  (206, 206, 200, 'PZ3', 45.00, 1, 1),
  (207, 207, 203, 'BB2', 10.00, 1, 0),
  (208, 208, 200, 'EMB', 1.00, 1, 0);
INSERT INTO menu (id_menu, itemmenu, tipomenu, opcoes, sequencia, minsel) VALUES
  (200, 'Pizzas', 1, 3, 1, 0), (201, 'Bebidas', 1, 1, 2, 0), (202, 'Lanches', 1, 1, 3, 0),
  (203, 'Adicionais', 2, 2, 4, 0), (204, 'Frios', 1, 1, 5, 0);
INSERT INTO cardapio (id_cardapio, id_menu, id_preco, ativo) VALUES
  (200, 200, 200, 1), (201, 200, 201, 1), (202, 201, 202, 1), (203, 202, 203, 1), (204, 203, 204, 1),
  (205, 204, 205, 1), (206, 200, 206, 1), (207, 201, 207, 1), (208, 203, 208, 1);

-- A customer living in a condominium.
INSERT INTO condominio (id_condominio, nome_condo, numero) VALUES (200, 'Residencial Jardins', '900');
INSERT INTO rua_condominio (id_ruacondo, id_condominio, nomerua) VALUES (200, 200, 'Alameda das Flores');
INSERT INTO cliente (id_cliente, nome, fone, celular, obscliente) VALUES
  (200, 'Carla Mendes', '1133334444', '11987654321', 'Interfone 12');
INSERT INTO endereco (id_endereco, id_cliente, rua, numero, bloco, bairro, cep, cidade, estado, apto, id_ruacondo,
                      numruacondo, ativo) VALUES
  (200, 200, 'Rua das Palmeiras', '100', 'B', 'Vila Mariana', '04010100', 'São Paulo', 'SP', '31', 200, '45', 1);

-- Tables: 5 ("Varanda 5", four persons, service charged) and 6 (two persons, no service).
INSERT INTO defmesa (idDefMesa, numero, nummesa, apelido) VALUES (200, 5, 'Varanda 5', ''), (201, 6, 'Salão 6', '');
INSERT INTO mesa (id_mesa, num_mesa, abertura_mesa, fechamento_mesa, num_pessoas, block, taxaservico, couvert) VALUES
  (200, 5, 1710018500, 0, 4, 0, 0, 0),
  (201, 6, 1710018600, 0, 2, 0, 1, 0);

-- 2000: delivery to Carla, taken at station "Caixa 1": a half-and-half pizza with an
-- add-on, two cans, a burger and 250 g of cheese; paid by card and cash with change.
-- 2002: table 5, two pizzas. 2003: table 6, a pizza and a juice. 77: an order with an
-- instalment receipt.
INSERT INTO pedido (id_pedido, status, user_entrada, user_entrega, id_cliente, id_endereco, id_mesa, horario, limite,
                    total, desconto, entrega, servico, troco, pagamento, embalagem, obsfinal, nickname) VALUES
  (2000, 2, 'maria', '', 200, 200, 0, 1710022500, 1710025800, 102.00, 12.00, 5.00, 0, 50.00, 16, 1,
   'Sem cebola', 'Caixa 1'),
  (2002, 1, 'pedro', 'Mesa 5', 0, 0, 200, 1710022500, 1710025800, 100.00, 0, 0, 0, 0, 0, 0, '', 'Caixa 1'),
  (2003, 1, 'pedro', 'Mesa 6', 0, 0, 201, 1710022500, 1710025800, 60.00, 0, 0, 0, 0, 0, 0, '', 'Caixa 1'),
  (77, 16, 'maria', 'Balcão', 1, 1, 0, 1710022500, 1710025800, 60.00, 0, 0, 0, 0, 128, 0, '', 'Caixa 1');
INSERT INTO pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, obs, comanda, valorItem) VALUES
  (2000, 200, 1710022401, 1, 2, 40.00, '', 0, 25.00),
  (2000, 201, 1710022401, 1, 2, 50.00, '', 0, 25.00),
  (2000, 204, 1710022401, 1, 1, 5.00, '', 0, 5.00),
  (2000, 202, 1710022402, 2, 1, 6.00, '', 0, 12.00),
  (2000, 203, 1710022403, 1, 1, 25.00, 'sem tomate', 0, 25.00),
  (2000, 205, 1710022404, 0.25, 1, 40.00, '', 0, 10.00),
  (2002, 201, 1710022410, 2, 1, 50.00, '', 1710022410, 100.00),
  (2003, 201, 1710022420, 1, 1, 50.00, '', 1710022420, 50.00),
  (2003, 207, 1710022421, 1, 1, 10.00, '', 1710022420, 10.00);
INSERT INTO formapagto (id_pedido, valor, troco, modopagto, id_bandeira, id_caixa, data) VALUES
  (2000, 50.00, 0, 2, 200, 2, 1710022500),
  (2000, 45.00, 50.00, 1, 0, 2, 1710022500),
  (12345, 25.00, 0, 1, 0, 2, 1710022600);

-- Ana and Bruno share the bills of tables 5 and 6, with unspent credits of 5.00 and 7.50.
INSERT INTO clienteCash (hostname, idPedido, idCliente) VALUES
  ('caixa1', 2002, 2), ('caixa1', 2002, 1), ('caixa1', 2003, 2), ('caixa1', 2003, 1);
INSERT INTO cashback (idCliente, idPedido, valor, dataCriacao, dataUso) VALUES
  (1, 10, 5.00, 1710000000, 0), (2, 11, 7.50, 1710000000, 0);
INSERT INTO config (tag, valor) VALUES (73, '1'), (74, '30');

-- Maria's shift of the evening, signed by the administrator.
INSERT INTO fechamentocaixa (id_fechacaixa, id_usuario, horario, abertura, total_cartao, venda_cartao, total_dinheiro,
                             venda_dinheiro, id_gerente, user_gerente, hor_abertura, aprovado, totalpix, vendapix) VALUES
  (200, 2, 1710036000, 100.00, 50.00, 50.00, 45.00, 45.00, 1, 'admin', 1710018000, 1, 12.50, 12.50);

INSERT INTO parcelamento (id_parcela, id_cliente, id_pedido, numparcela, parcela, data, pago, modopagto, id_caixa) VALUES
  (200, 1, 77, 2, 20.00, 1710022500, 1, 1, 2);

-- An advance to João paid by Maria; a payment to the inactive former operator.
INSERT INTO vale (id_vale, id_usuario, id_caixa, data, valor, modo) VALUES
  (200, 3, 2, 1710022500, 50.00, 0),
  (201, 6, 2, 1710022500, 80.00, 1);
INSERT INTO pagtoentregador (id_pagtoentregador, id_entregador, id_caixa, user_caixa, horario, valor) VALUES
  (200, 3, 2, 'maria', 1710022500, 35.00);
