-- Shared fixture rows, loaded on top of core/schema/final.sql by BancoTeste::criar(..., true).
-- Keep it small; ids are fixed so tests can name them. Add rows at the end of a section.

SET NAMES utf8mb4;

-- The store.
INSERT INTO loja (id_loja, nome, endereco, numero, bairro, cidade, estado, cep, fone, cnpj,
                  inscrest, inscrmunicipal, site, facebook, config, hora_abertura, qte_mesas,
                  imprimecupom, numvias, taxaextra_condo, taxa_servico, coord, valcouvert, ligacouvert)
VALUES (1, 'Pizzaria Bella Massa', 'Rua Augusta', '1200', 'Centro', 'São Paulo', 'SP', '01305000',
        '(11) 3255-0000', '12345678000195', '110042490114', '12345678', '', '', 0, '18:00', 10,
        0, 1, 2.00, 10, '-23.5545,-46.6540', '', 0);

-- Users. password is the lower-case MD5 hex of the plain password:
--   admin/admin123, maria/caixa123, joao/entrega123, pedro/garcom123, rita/cozinha123,
--   antigo/antigo123 (inactive).
-- tipo is one role bit: ADMIN 1, GERENTE 2, CAIXA 4, OPERADOR 8, ENTREGADOR 16, COZINHA 32, GARÇOM 64.
INSERT INTO usuario (id_usuario, username, nome, password, tipo, ativo, fone, email, data) VALUES
  (1, 'admin',  'Administrador',  '0192023a7bbd73250516f069df18b500',  1, 1, '', '', 1700000000),
  (2, 'maria',  'Maria Caixa',    '11f7e421aafaa1a8caa9a92860c872ec',  4, 1, '', '', 1700000000),
  (3, 'joao',   'João Entregador','4c0aaa26fc8886f76366e9f2d72f0c30', 16, 1, '(11) 99999-0003', '', 1700000000),
  (4, 'pedro',  'Pedro Garçom',   'c055304f927b5de084ccb9b6a8e66ce4', 64, 1, '', '', 1700000000),
  (5, 'rita',   'Rita Cozinha',   '6a579fb0f0bb96512467dbbe43dd2cbe', 32, 1, '', '', 1700000000),
  (6, 'antigo', 'Antigo Operador','b0a2b0ea958ff85bf3620e04201eb756',  8, 0, '', '', 1600000000);

-- Catalogue: two categories, two sizes, three products and an add-on.
INSERT INTO tipo (id_tipo, tipo) VALUES (1, 'Pizzas'), (2, 'Bebidas');
INSERT INTO tamanho (id_tamanho, tamanho, codpdv) VALUES (1, 'Grande', 'G'), (2, 'Lata', 'L');
INSERT INTO item (id_item, id_tipo, item_nome, item_descricao, cean, cbarras) VALUES
  (1, 1, 'Calabresa', 'Calabresa, cebola e azeitona', '5', NULL),
  (2, 1, 'Mussarela', 'Mussarela e tomate', '5', NULL),
  (3, 2, 'Refrigerante Cola', 'Lata 350 ml', '1', '7890000000017'),
  (4, 1, 'Borda Catupiry', 'Borda recheada', '4', NULL);
-- preco 1..3 are sold items; 4 is the add-on.
INSERT INTO preco (id_preco, id_item, id_tamanho, id, preco, ativo, vendafrac, validade, variavel, custo) VALUES
  (1, 1, 1, '101', 45.90, 1, 1, 0, 0, 15),
  (2, 2, 1, '102', 42.50, 1, 1, 0, 0, 14),
  (3, 3, 2, '201',  6.00, 1, 0, 0, 0, 2.5),
  (4, 4, 1, '301',  8.00, 1, 0, 0, 0, 3);
-- tipomenu: 1 sale items, 2 add-ons.
INSERT INTO menu (id_menu, itemmenu, tipomenu, opcoes, sequencia, minsel, cozinha) VALUES
  (1, 'Pizzas', 1, 2, 1, 0, 1),
  (2, 'Bebidas', 1, 1, 2, 0, 0),
  (3, 'Bordas', 2, 1, 3, 0, 1);
INSERT INTO cardapio (id_cardapio, id_menu, id_preco, ativo) VALUES
  (1, 1, 1, 1), (2, 1, 2, 1), (3, 2, 3, 1), (4, 3, 4, 1);
-- The pizzas offer the edges section.
INSERT INTO submenu (id_submenu, id_cardapio, id_menu, `max`) VALUES (1, 1, 3, 1), (2, 2, 3, 1);

-- Postal base, "CEPORG" edition: one state, two cities, three districts, three streets.
INSERT INTO log_faixa_uf (ufe_sg, ufe_no) VALUES ('SP', 'São Paulo');
INSERT INTO log_localidade (loc_nu_sequencial, loc_no, loc_nosub, ufe_sg) VALUES
  (9668, 'São Paulo', 'São Paulo', 'SP'),
  (2271, 'Campinas', 'Campinas', 'SP');
INSERT INTO log_faixa_localidade (loc_nu_sequencial, loc_rad1_ini, loc_suf1_ini, loc_rad1_fim, loc_suf1_fim) VALUES
  (9668, 1000, 0, 5999, 999),
  (2271, 13000, 0, 13139, 999);
INSERT INTO log_bairro (bai_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev) VALUES
  (1001, 'SP', 9668, 'Consolação', 'Consolação'),
  (1002, 'SP', 9668, 'Vila Mariana', 'V Mariana'),
  (2001, 'SP', 2271, 'Cambuí', 'Cambuí');
INSERT INTO log_faixa_bairro (bai_nu_sequencial, fcb_nu_ordem, fcb_rad_ini, fcb_suf_ini, fcb_rad_fim, fcb_suf_fim) VALUES
  (1001, 1, 1301, 0, 1310, 999),
  (1002, 1, 4010, 0, 4019, 999),
  (2001, 1, 13024, 0, 13025, 999);
INSERT INTO log_tipo_logr (tipologradouro) VALUES ('Avenida'), ('Rua');
-- log_no is the name without its type, log_nome the type and name.
-- 01305000 keeps its leading zero as text; as a number it is 1305000.
INSERT INTO log_logradouro (log_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_nu_sequencial_ini, log_no,
                            log_nome, log_no_sem_acento, log_tipo_logradouro, log_complemento, cep,
                            log_status_tipo_log, ind_uop, ind_gru) VALUES
  (5001, 'SP', 9668, 1001, 'Augusta', 'Rua Augusta', 'Augusta', 'Rua', '', '01305000', 'S', 'N', 'N'),
  (5002, 'SP', 9668, 1002, 'Domingos de Morais', 'Rua Domingos de Morais', 'Domingos de Morais', 'Rua', '', '04010100', 'S', 'N', 'N'),
  (5003, 'SP', 2271, 2001, 'Coronel Quirino', 'Avenida Coronel Quirino', 'Coronel Quirino', 'Avenida', '', '13025000', 'S', 'N', 'N');

-- Postal base, "CEPNOVO" edition: the same places under its own keys.
INSERT INTO cepbr_estado (uf, estado) VALUES ('SP', 'São Paulo');
INSERT INTO cepbr_cidade (id_cidade, cidade, uf) VALUES (1, 'São Paulo', 'SP'), (2, 'Campinas', 'SP');
INSERT INTO cepbr_bairro (id_bairro, id_cidade, bairro) VALUES
  (10, 1, 'Consolação'), (11, 1, 'Vila Mariana'), (20, 2, 'Cambuí');
INSERT INTO cepbr_endereco (cep, logradouro, tipo_logradouro, complemento, `local`, id_cidade, id_bairro) VALUES
  ('01305000', 'Augusta', 'Rua', '', '', 1, 10),
  ('04010100', 'Domingos de Morais', 'Rua', '', '', 1, 11),
  ('13025000', 'Coronel Quirino', 'Avenida', '', '', 2, 20);

-- Two customers with addresses (keys of the CEPORG edition).
INSERT INTO cliente (id_cliente, nome, fone, celular, email, cadastro, obscliente, rg, cpf, nasc) VALUES
  (1, 'Ana Souza', '(11) 3333-1111', '(11) 98888-1111', 'ana@exemplo.com.br', 1700000000, '', '123456789', '52998224725', 0),
  (2, 'Bruno Lima', '(19) 3333-2222', '(19) 97777-2222', '', 1700000000, 'Portão azul', '', '', 0);
INSERT INTO endereco (id_endereco, id_cliente, rua, numero, bloco, bairro, cep, cidade, estado, apto,
                      bai_nu_sequencial, log_nu_sequencial, id_ruacondo, numruacondo, ativo, coord, km) VALUES
  (1, 1, 'Rua Augusta', '500', '', 'Consolação', '01305000', 'São Paulo', 'SP', '12',
   1001, 5001, 0, '', 1, ' ', -1),
  (2, 2, 'Avenida Coronel Quirino', '80', '', 'Cambuí', '13025000', 'Campinas', 'SP', '',
   2001, 5003, 0, '', 1, ' ', -1);
