-- Bill closing fixture, loaded on top of tests/support/dados.sql (the store charges a
-- service of a tenth: taxa_servico 10). Times are 10/02/2026 in São Paulo; tests fix the
-- clock at 20:15 that day (1770765300).
SET NAMES utf8mb4;

INSERT INTO modo_pag (modo_pagamento, mask, ordem, ativo) VALUES
  ('Dinheiro', 1, 1, 1), ('Cartão', 2, 2, 1), ('Cheque', 4, 3, 1), ('Consignado', 8, 4, 1),
  ('Crediário', 128, 5, 1), ('Fora de uso', 32, 6, 0);
INSERT INTO bandeira_cartaocredito (id_bandeira, nomebandeira, posicao, ativo) VALUES
  (3, 'Visa', 1, 1), (4, 'Master', 2, 1);

-- The cashier's printer PRN1 belongs to station hostA; the bar's PRN2 to hostB. Station
-- hostB prints its bills (button 8) on PRN1.
INSERT INTO impressoras (id_impressora, nome_sistema, printer_name, hostname, path, fabricante) VALUES
  (1, 'PRN1', 'Caixa', 'hostA', 'usbprn1', 0), (2, 'PRN2', 'Bar', 'hostB', 'usbprn2', 0);
INSERT INTO lugar_prt (cod_botao, hostname, id_impressora) VALUES (8, 'hostB', 1);

-- Table 5, open since 19:00 for three people: order 501 worth 90.00.
INSERT INTO mesa (id_mesa, num_mesa, abertura_mesa, fechamento_mesa, num_pessoas, block, taxaservico, couvert) VALUES
  (50, 5, 1770760800, 0, 3, 0, 0, 0);
INSERT INTO pedido (id_pedido, id_mesa, status, total, desconto, voucher, horario, cpf, user_entrada) VALUES
  (501, 50, 1, 90.00, 0, 0, 1770760800, '', 'pedro');
-- Its one line holds the whole value: a test that changes the total changes this price too.
INSERT INTO pedido_detalhe (id_pedidodetalhe, id_pedido, id_cardapio, hora, qtde, fracao, preco, obs, comanda, id_usuario)
  VALUES (5011, 501, 3, 1770760800, 1, 1, 90.00, '', 1770760800, 4);

-- Order 601: Ana's consigned sale of 100.00 from 10/12/2025 09:00.
INSERT INTO pedido (id_pedido, id_cliente, id_endereco, status, total, desconto, pagamento, horario) VALUES
  (601, 1, 1, 64, 100.00, 0, 8, 1765368000);

-- Order 701: Bruno's booklet of three instalments, the first overdue since 10/01/2026.
INSERT INTO pedido (id_pedido, id_cliente, id_endereco, status, total, desconto, pagamento, horario) VALUES
  (701, 2, 2, 256, 100.00, 0, 128, 1765368000);
INSERT INTO parcelamento (id_parcela, id_cliente, id_pedido, numparcela, parcela, data, pago, modopagto) VALUES
  (71, 2, 701, 1, 33.34, 1768014000, 0, 0),
  (72, 2, 701, 2, 33.33, 1773111600, 0, 0),
  (73, 2, 701, 3, 33.33, 1775790000, 0, 0);
