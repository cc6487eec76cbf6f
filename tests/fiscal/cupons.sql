-- Fiscal coupon fixture, loaded on top of tests/support/dados.sql: tax data of the prices,
-- SAT payment codes, the station's SAT settings and one order per case of the sale document.
SET NAMES utf8mb4;

-- Two more sale items: one with accents in its name, one without tax data.
INSERT INTO item (id_item, id_tipo, item_nome, item_descricao, cean) VALUES
  (5, 1, 'Pão de Queijo', 'Porção', '1'),
  (6, 1, 'Esfiha Árabe', 'Carne', '1');
INSERT INTO preco (id_preco, id_item, id_tamanho, id, preco, ativo, vendafrac, validade, variavel, custo) VALUES
  (5, 5, 1, '401', 3.00, 1, 1, 0, 0, 1),
  (6, 6, 1, '402', 7.00, 1, 1, 0, 0, 2);
-- Every sale item here is sold by the unit (vendafrac 0 is a sale by weight).
UPDATE preco SET vendafrac = 1 WHERE id_preco = 3;
INSERT INTO cardapio (id_cardapio, id_menu, id_preco, ativo) VALUES (5, 1, 5, 1), (6, 1, 6, 1);

-- Approximate tax rates by NCM.
INSERT INTO sat_ncm (codigo, ex, tipo, descricao, nacionalfederal, importadosfederal, estadual, municipal) VALUES
  ('21069090', '', 0, 'Preparações alimentícias', 13.45, 0, 18.00, 0.00),
  ('21069029', '', 0, 'Pizzas', 10.00, 0, 5.00, 2.00),
  ('22021000', '', 0, 'Refrigerantes', 15.00, 0, 20.00, 0.00);

-- Calabresa: CST 00 at 18%, PIS and COFINS by rate. Mussarela: CST 60, simplified PIS and
-- COFINS and a three-digit CFOP. Drink: classified by CSOSN (CST -9999),
-- no CFOP. Pão de Queijo: CSOSN 900, PIS by quantity, COFINS in substitution.
INSERT INTO sat_item (id_preco, origem, cst_icms, perc_icms, csosn, cst_pis, perc_pis, valiq_pis,
                      cst_cofins, perc_cofins, valiq_cofins, cean, ncm, cfop) VALUES
  (1, 0, 0, 18, 0, 1, 0.65, 0, 1, 3.00, 0, '', '21069090', '5102'),
  (2, 0, 60, 0, 0, 49, 0, 0, 49, 0, 0, '', '21069029', '102'),
  (3, 2, -9999, 0, 102, 4, 0, 0, 4, 0, 0, '', '22021000', ''),
  (5, 0, -9999, 12, 900, 3, 0, 0.05, 9999, 7.60, 0.1, '', '21069090', '5405');

-- Payment modes and their SAT codes: cash 01, card 03 through card company 005; the
-- cheque and the online payment have no SAT code.
INSERT INTO modo_pag (id_modopag, modo_pagamento, mask, ordem, ativo) VALUES
  (1, 'DINHEIRO', 1, 1, 1), (2, 'CARTÃO', 2, 2, 1), (3, 'CHEQUE', 4, 3, 1), (4, 'PAGO ONLINE', 32, 4, 1);
-- The fixture's own codes stand in place of the seeded reference rows.
DELETE FROM sat_codmodopag;
DELETE FROM sat_cred_cartao;
INSERT INTO sat_codmodopag (id_codmodopag, codigo, descricao) VALUES
  (1, '01', 'Dinheiro'), (2, '03', 'Cartão de Crédito'), (3, '02', 'Cheque');
INSERT INTO sat_modpag (id_modopag, id_satcodmodpag) VALUES (1, 1), (2, 2);
INSERT INTO sat_cred_cartao (id_satcred, descricao, cnpj, codcred) VALUES (1, 'Credenciadora', '01027058000191', '005');
INSERT INTO sat_cartoes (id_modopag, id_cred) VALUES (2, 1);

-- This station's device settings.
INSERT INTO sat_config (regtribissqn, indratissqn, cnpj_sh, sign_ac, codativacao, ativo, hostname) VALUES
  (3, 'N', '11222333000181', 'ASSINATURA-DA-SOFTWARE-HOUSE', '12345678', 1, 'caixa1');

-- Orders. 101: a half-and-half pizza (40.00 and 50.00) with a 5.00 edge, paid by card.
INSERT INTO pedido (id_pedido, status, total, desconto, entrega, pagamento, horario) VALUES
  (101, 16, 55.00, 0, 0, 2, 1736000000),
  (102, 16, 22.00, 0, 0, 1, 1736000000),
  (103, 16, 48.90, 2.00, 5.00, 1, 1736000000),
  (104, 16, 45.90, 2.00, 2.00, 1, 1736000000),
  (105, 16, 46.90, -1.00, 0, 1, 1736000000),
  (106, 16, 42.50, 0, 0, 4, 1736000000),
  (107, 16, 52.90, 0, 0, 1, 1736000000),
  (108, 16, 10.00, 0, 0, 1, 1736000000);
INSERT INTO pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco) VALUES
  (101, 1, 1000, 1, 2, 40.00),
  (101, 2, 1000, 1, 2, 50.00),
  (101, 4, 1000, 1, 1, 5.00),
-- 102: 3 × 3.00 with a 1.00 add-on (10.00 for 3), then two drinks.
  (102, 5, 2000, 3, 1, 3.00),
  (102, 4, 2000, 1, 1, 1.00),
  (102, 3, 2001, 2, 1, 6.00),
-- 103, 104, 105: one Calabresa; fee and discount differ.
  (103, 1, 3000, 1, 1, 45.90),
  (104, 1, 3000, 1, 1, 45.90),
  (105, 1, 3000, 1, 1, 45.90),
-- 106: a Mussarela paid by cheque.
  (106, 2, 4000, 1, 1, 42.50),
-- 107: a Calabresa and an item without tax data.
  (107, 1, 5000, 1, 1, 45.90),
  (107, 6, 5001, 1, 1, 7.00),
-- 108: one drink of 10.00, the order the emission tests issue.
  (108, 3, 6000, 1, 1, 10.00);
