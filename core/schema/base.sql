-- Tables a shop database is installed with, in the shape they have before the start-up
-- upgrade (core/atualizacao.cpp) adds its columns and tables. Columns keep the order the
-- program reads them in; every column an insert may omit has a default, because the
-- server runs in strict mode. Moments are seconds since the epoch, money is in reais.
-- The postal bases (log_ and cepbr_) are loaded from their publishers' files later.

SET NAMES utf8mb4;
SET FOREIGN_KEY_CHECKS = 0;

-- Store, settings, stations and integrations

CREATE TABLE loja (
  id_loja int(11) NOT NULL AUTO_INCREMENT,
  nome varchar(100) DEFAULT '',
  endereco varchar(150) DEFAULT '',
  numero varchar(20) DEFAULT '',
  bairro varchar(100) DEFAULT '',
  cidade varchar(100) DEFAULT '',
  estado varchar(2) DEFAULT '',
  cep varchar(10) DEFAULT '',
  fone varchar(30) DEFAULT '',
  cnpj varchar(20) DEFAULT '',
  inscrest varchar(30) DEFAULT '',
  inscrmunicipal varchar(30) DEFAULT '',
  site varchar(255) DEFAULT '',
  facebook varchar(255) DEFAULT '',
  config int(11) DEFAULT 0,
  hora_abertura varchar(10) DEFAULT '00:00',
  qte_mesas int(11) DEFAULT 0,
  imprimecupom int(11) DEFAULT 0,
  numvias int(11) DEFAULT 1,
  taxaextra_condo decimal(10,2) DEFAULT 0.00,
  taxa_servico double DEFAULT 0,
  PRIMARY KEY (id_loja)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE config (
  id_config int(11) NOT NULL AUTO_INCREMENT,
  tag int(11) NOT NULL DEFAULT 0,
  valor varchar(100) DEFAULT '',
  PRIMARY KEY (id_config)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE nickname (
  hostname varchar(50) NOT NULL DEFAULT '',
  apelido varchar(50) DEFAULT '',
  KEY hostname (hostname)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE usuario (
  id_usuario int(11) NOT NULL AUTO_INCREMENT,
  username varchar(50) DEFAULT '',
  nome varchar(100) DEFAULT '',
  password varchar(64) DEFAULT '',
  tipo int(11) DEFAULT 0,
  ativo int(11) DEFAULT 1,
  fone varchar(30) DEFAULT '',
  email varchar(100) DEFAULT '',
  data bigint(20) DEFAULT 0,
  PRIMARY KEY (id_usuario)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE impressoras (
  id_impressora int(11) NOT NULL AUTO_INCREMENT,
  nome_sistema varchar(100) DEFAULT '',
  printer_name varchar(100) DEFAULT '',
  hostname varchar(50) DEFAULT '',
  path varchar(255) DEFAULT '',
  fabricante int(11) DEFAULT 0,
  modelo varchar(50) DEFAULT '',
  PRIMARY KEY (id_impressora)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE lugar_prt (
  id_lugarprt int(11) NOT NULL AUTO_INCREMENT,
  cod_botao int(11) DEFAULT 0,
  hostname varchar(50) DEFAULT '',
  id_impressora int(11) DEFAULT 0,
  PRIMARY KEY (id_lugarprt)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE fila_impressao (
  id_filaimpressao int(11) NOT NULL AUTO_INCREMENT,
  id_prt int(11) DEFAULT 0,
  pedido int(11) DEFAULT 0,
  arquivo varchar(255) DEFAULT '',
  tipo int(11) DEFAULT 0,
  nummesa int(11) DEFAULT 0,
  comanda int(11) DEFAULT 0,
  PRIMARY KEY (id_filaimpressao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE sat_config (
  id_satconfig int(11) NOT NULL AUTO_INCREMENT,
  regtribissqn int(11) DEFAULT 0,
  indratissqn varchar(10) DEFAULT '',
  cnpj_sh varchar(20) DEFAULT '',
  sign_ac text DEFAULT NULL,
  codativacao varchar(50) DEFAULT '',
  PRIMARY KEY (id_satconfig)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE sat_item (
  id_satitem int(11) NOT NULL AUTO_INCREMENT,
  id_preco int(11) DEFAULT 0,
  origem int(11) DEFAULT 0,
  cst_icms int(11) DEFAULT 0,
  csosn int(11) DEFAULT 0,
  cst_pis int(11) DEFAULT 0,
  cst_cofins int(11) DEFAULT 0,
  perc_icms double DEFAULT 0,
  perc_pis double DEFAULT 0,
  perc_cofins double DEFAULT 0,
  valiq_pis double DEFAULT 0,
  valiq_cofins double DEFAULT 0,
  cean varchar(30) DEFAULT '',
  ncm varchar(10) DEFAULT '',
  cfop varchar(10) DEFAULT '',
  vitem12741 varchar(20) DEFAULT '',
  trib_fed double DEFAULT 0,
  trib_est double DEFAULT 0,
  trib_mun double DEFAULT 0,
  PRIMARY KEY (id_satitem),
  KEY id_preco (id_preco)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE sat_ncm (
  codigo varchar(10) DEFAULT '',
  ex varchar(5) DEFAULT '',
  tipo int(11) DEFAULT 0,
  descricao text DEFAULT NULL,
  nacionalfederal double DEFAULT 0,
  importadosfederal double DEFAULT 0,
  estadual double DEFAULT 0,
  municipal double DEFAULT 0,
  vigenciainicio varchar(12) DEFAULT '',
  vigenciafim varchar(12) DEFAULT '',
  chave varchar(20) DEFAULT '',
  versao varchar(20) DEFAULT '',
  fonte varchar(50) DEFAULT '',
  KEY codigo (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE sat_venda (
  pedido int(11) DEFAULT 0,
  nomearquivo varchar(100) DEFAULT '',
  data varchar(30) DEFAULT '',
  `timestamp` bigint(20) DEFAULT 0,
  status int(11) DEFAULT 1,
  KEY pedido (pedido)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE sat_codmodopag (
  id_codmodopag int(11) NOT NULL AUTO_INCREMENT,
  codigo varchar(5) DEFAULT '',
  descricao varchar(100) DEFAULT '',
  PRIMARY KEY (id_codmodopag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE sat_modpag (
  id_modopag int(11) DEFAULT 0,
  id_satcodmodpag int(11) DEFAULT 0,
  KEY id_modopag (id_modopag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE sat_cred_cartao (
  id_satcred int(11) NOT NULL AUTO_INCREMENT,
  descricao varchar(100) DEFAULT '',
  cnpj varchar(20) DEFAULT '',
  codcred varchar(10) DEFAULT '',
  PRIMARY KEY (id_satcred)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE sat_cartoes (
  id_satcartoes int(11) NOT NULL AUTO_INCREMENT,
  id_modopag int(11) DEFAULT 0,
  id_cred int(11) DEFAULT 0,
  PRIMARY KEY (id_satcartoes)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cancelonline (
  motivo varchar(255) DEFAULT '',
  codigo varchar(50) DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Orders, carts, payments and tables

CREATE TABLE pedido (
  id_pedido int(11) NOT NULL AUTO_INCREMENT,
  status int(11) DEFAULT 0,
  user_entrada varchar(50) DEFAULT '',
  id_entrada int(11) DEFAULT 0,
  user_caixa varchar(50) DEFAULT '',
  id_caixa int(11) DEFAULT 0,
  user_entrega varchar(50) DEFAULT '',
  id_entrega int(11) DEFAULT 0,
  user_cozinha varchar(50) DEFAULT '',
  user_admin varchar(50) DEFAULT '',
  id_admin int(11) DEFAULT 0,
  id_cliente int(11) DEFAULT 0,
  id_endereco int(11) DEFAULT 0,
  id_mesa int(11) DEFAULT 0,
  horario bigint(20) DEFAULT 0,
  limite bigint(20) DEFAULT 0,
  horario_entrega bigint(20) DEFAULT 0,
  total decimal(10,2) DEFAULT 0.00,
  desconto decimal(10,2) DEFAULT 0.00,
  entrega decimal(10,2) DEFAULT 0.00,
  servico decimal(10,2) DEFAULT 0.00,
  troco decimal(10,2) DEFAULT 0.00,
  pagamento int(11) DEFAULT 0,
  embalagem int(11) DEFAULT 0,
  obsfinal varchar(255) DEFAULT '',
  PRIMARY KEY (id_pedido)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE pedido_detalhe (
  id_pedidodetalhe int(11) NOT NULL AUTO_INCREMENT,
  id_pedido int(11) DEFAULT 0,
  id_cardapio int(11) DEFAULT 0,
  hora bigint(20) DEFAULT 0,
  qtde double DEFAULT 1,
  fracao int(11) DEFAULT 1,
  preco decimal(10,2) DEFAULT 0.00,
  obs varchar(255) DEFAULT '',
  comanda int(11) DEFAULT 0,
  PRIMARY KEY (id_pedidodetalhe)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cart (
  id_cart int(11) NOT NULL AUTO_INCREMENT,
  id_usuario int(11) DEFAULT 0,
  id_cliente int(11) DEFAULT 0,
  id_endereco int(11) DEFAULT 0,
  id_cardapio int(11) DEFAULT 0,
  qde int(11) DEFAULT 1,
  obs varchar(255) DEFAULT '',
  hora bigint(20) DEFAULT 0,
  preco decimal(10,2) DEFAULT 0.00,
  PRIMARY KEY (id_cart)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE formapagto (
  id_formapagto int(11) NOT NULL AUTO_INCREMENT,
  id_pedido int(11) DEFAULT 0,
  valor decimal(10,2) DEFAULT 0.00,
  troco decimal(10,2) DEFAULT 0.00,
  modopagto int(11) DEFAULT 0,
  id_bandeira int(11) DEFAULT 0,
  PRIMARY KEY (id_formapagto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE mesa (
  id_mesa int(11) NOT NULL AUTO_INCREMENT,
  num_mesa int(11) DEFAULT 0,
  abertura_mesa bigint(20) DEFAULT 0,
  fechamento_mesa bigint(20) DEFAULT 0,
  num_pessoas int(11) DEFAULT 0,
  PRIMARY KEY (id_mesa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE transferencia (
  id_transf int(11) NOT NULL AUTO_INCREMENT,
  id_caixa int(11) DEFAULT 0,
  id_entrega int(11) DEFAULT 0,
  id_formapagto int(11) DEFAULT 0,
  id_pedido int(11) DEFAULT 0,
  valor decimal(10,2) DEFAULT 0.00,
  total decimal(10,2) DEFAULT 0.00,
  horario bigint(20) DEFAULT 0,
  PRIMARY KEY (id_transf)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Catalogue, prices and stock

CREATE TABLE tipo (
  id_tipo int(11) NOT NULL AUTO_INCREMENT,
  tipo varchar(100) DEFAULT '',
  PRIMARY KEY (id_tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE tamanho (
  id_tamanho int(11) NOT NULL AUTO_INCREMENT,
  tamanho varchar(50) DEFAULT '',
  PRIMARY KEY (id_tamanho)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE item (
  id_item int(11) NOT NULL AUTO_INCREMENT,
  id_tipo int(11) DEFAULT 0,
  item_nome varchar(150) DEFAULT '',
  item_descricao varchar(255) DEFAULT '',
  PRIMARY KEY (id_item)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE preco (
  id_preco int(11) NOT NULL AUTO_INCREMENT,
  id_item int(11) DEFAULT 0,
  id_tamanho int(11) DEFAULT 0,
  id varchar(6) DEFAULT NULL,
  preco decimal(10,2) DEFAULT 0.00,
  ativo int(11) DEFAULT 1,
  PRIMARY KEY (id_preco)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE menu (
  id_menu int(11) NOT NULL AUTO_INCREMENT,
  itemmenu varchar(100) DEFAULT '',
  tipomenu int(11) DEFAULT 1,
  opcoes int(11) DEFAULT 1,
  sequencia int(11) DEFAULT 0,
  PRIMARY KEY (id_menu)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cardapio (
  id_cardapio int(11) NOT NULL AUTO_INCREMENT,
  id_menu int(11) DEFAULT 0,
  id_preco int(11) DEFAULT 0,
  ativo int(11) DEFAULT 1,
  PRIMARY KEY (id_cardapio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE submenu (
  id_submenu int(11) NOT NULL AUTO_INCREMENT,
  id_cardapio int(11) DEFAULT 0,
  id_menu int(11) DEFAULT 0,
  `max` int(11) DEFAULT 1,
  PRIMARY KEY (id_submenu)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE estoque (
  id_estoque int(11) NOT NULL AUTO_INCREMENT,
  id_preco int(11) DEFAULT 0,
  quant double DEFAULT 0,
  qmin double DEFAULT 0,
  qopt double DEFAULT 0,
  PRIMARY KEY (id_estoque)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE consumivel (
  id_consumivel int(11) NOT NULL AUTO_INCREMENT,
  id_precoitem int(11) DEFAULT 0,
  embalagem double DEFAULT 1,
  PRIMARY KEY (id_consumivel)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE quant_ingrediente (
  id_quantingr int(11) NOT NULL AUTO_INCREMENT,
  id_consumivel int(11) DEFAULT 0,
  quant double DEFAULT 0,
  PRIMARY KEY (id_quantingr)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE relacaoconsumiveis (
  id_relconsumiveis int(11) NOT NULL AUTO_INCREMENT,
  id_preco int(11) DEFAULT 0,
  id_quantingr int(11) DEFAULT 0,
  PRIMARY KEY (id_relconsumiveis)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE est_tam (
  id_esttam int(11) NOT NULL AUTO_INCREMENT,
  nome_unidade varchar(50) DEFAULT '',
  qtde_pac double DEFAULT 1,
  unidade int(11) DEFAULT 0,
  unidstr varchar(20) DEFAULT '',
  PRIMARY KEY (id_esttam)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE relatorio_itens (
  id_controleitens int(11) NOT NULL AUTO_INCREMENT,
  horaitem bigint(20) DEFAULT 0,
  id_preco int(11) DEFAULT 0,
  qtde double DEFAULT 0,
  preco decimal(10,2) DEFAULT 0.00,
  PRIMARY KEY (id_controleitens)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE relatorio_ingredientes (
  hora bigint(20) DEFAULT 0,
  id_consumivel int(11) DEFAULT 0,
  qtde_item double DEFAULT 0,
  preco decimal(10,2) DEFAULT 0.00
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Customers, addresses, postal bases and delivery

CREATE TABLE cliente (
  id_cliente int(11) NOT NULL AUTO_INCREMENT,
  nome varchar(100) DEFAULT '',
  fone varchar(30) DEFAULT '',
  celular varchar(30) DEFAULT '',
  email varchar(100) DEFAULT '',
  cadastro bigint(20) DEFAULT 0,
  obscliente varchar(255) DEFAULT '',
  PRIMARY KEY (id_cliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE endereco (
  id_endereco int(11) NOT NULL AUTO_INCREMENT,
  id_cliente int(11) DEFAULT 0,
  rua varchar(255) DEFAULT '',
  numero varchar(20) DEFAULT '',
  bloco varchar(20) DEFAULT '',
  bairro varchar(100) DEFAULT '',
  cep varchar(10) DEFAULT '',
  cidade varchar(100) DEFAULT '',
  estado varchar(2) DEFAULT '',
  apto varchar(20) DEFAULT '',
  bai_nu_sequencial int(11) DEFAULT 0,
  log_nu_sequencial int(11) DEFAULT 0,
  id_ruacondo int(11) DEFAULT 0,
  numruacondo varchar(20) DEFAULT '',
  ativo int(11) DEFAULT 1,
  PRIMARY KEY (id_endereco)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE log_faixa_uf (
  ufe_sg varchar(2) NOT NULL,
  ufe_no varchar(72) DEFAULT '',
  PRIMARY KEY (ufe_sg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE log_localidade (
  loc_nu_sequencial int(11) NOT NULL,
  loc_no varchar(72) DEFAULT '',
  loc_nosub varchar(72) DEFAULT '',
  ufe_sg varchar(2) DEFAULT '',
  PRIMARY KEY (loc_nu_sequencial),
  KEY ufe_sg (ufe_sg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE log_faixa_localidade (
  loc_nu_sequencial int(11) NOT NULL,
  loc_rad1_ini int(11) DEFAULT 0,
  loc_suf1_ini int(11) DEFAULT 0,
  loc_rad1_fim int(11) DEFAULT 0,
  loc_suf1_fim int(11) DEFAULT 0,
  KEY loc_nu_sequencial (loc_nu_sequencial)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE log_bairro (
  bai_nu_sequencial int(11) NOT NULL,
  ufe_sg varchar(2) DEFAULT '',
  loc_nu_sequencial int(11) DEFAULT 0,
  bai_no varchar(72) DEFAULT '',
  bai_no_abrev varchar(36) DEFAULT '',
  PRIMARY KEY (bai_nu_sequencial),
  KEY loc_nu_sequencial (loc_nu_sequencial)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE log_faixa_bairro (
  bai_nu_sequencial int(11) NOT NULL,
  fcb_nu_ordem int(11) DEFAULT 0,
  fcb_rad_ini int(11) DEFAULT 0,
  fcb_suf_ini int(11) DEFAULT 0,
  fcb_rad_fim int(11) DEFAULT 0,
  fcb_suf_fim int(11) DEFAULT 0,
  KEY bai_nu_sequencial (bai_nu_sequencial)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE log_logradouro (
  log_nu_sequencial int(11) NOT NULL,
  ufe_sg varchar(2) DEFAULT '',
  loc_nu_sequencial int(11) DEFAULT 0,
  bai_nu_sequencial_ini int(11) DEFAULT 0,
  log_no varchar(125) DEFAULT '',
  log_nome varchar(125) DEFAULT '',
  log_no_sem_acento varchar(125) DEFAULT '',
  log_tipo_logradouro varchar(72) DEFAULT '',
  log_complemento varchar(100) DEFAULT '',
  cep varchar(8) DEFAULT '',
  log_status_tipo_log varchar(1) DEFAULT 'S',
  ind_uop varchar(1) DEFAULT 'N',
  ind_gru varchar(1) DEFAULT 'N',
  PRIMARY KEY (log_nu_sequencial),
  KEY cep (cep),
  KEY bai_nu_sequencial_ini (bai_nu_sequencial_ini)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE log_tipo_logr (
  tipologradouro varchar(72) NOT NULL,
  PRIMARY KEY (tipologradouro)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cepbr_estado (
  uf varchar(2) NOT NULL,
  estado varchar(50) DEFAULT '',
  PRIMARY KEY (uf)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cepbr_cidade (
  id_cidade int(11) NOT NULL,
  cidade varchar(100) DEFAULT '',
  uf varchar(2) DEFAULT '',
  PRIMARY KEY (id_cidade),
  KEY uf (uf)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cepbr_bairro (
  id_bairro int(11) NOT NULL,
  id_cidade int(11) DEFAULT 0,
  bairro varchar(100) DEFAULT '',
  PRIMARY KEY (id_bairro),
  KEY id_cidade (id_cidade)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cepbr_endereco (
  cep varchar(10) NOT NULL,
  logradouro varchar(200) DEFAULT '',
  tipo_logradouro varchar(80) DEFAULT '',
  complemento varchar(100) DEFAULT '',
  `local` varchar(120) DEFAULT '',
  id_cidade int(11) DEFAULT 0,
  id_bairro int(11) DEFAULT 0,
  PRIMARY KEY (cep),
  KEY id_bairro (id_bairro)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE entrega (
  id_entrega int(11) NOT NULL AUTO_INCREMENT,
  bai_nu_sequencial int(11) DEFAULT 0,
  loc_nu_sequencial int(11) DEFAULT 0,
  valor decimal(10,2) DEFAULT -1.00,
  percentual double DEFAULT 0,
  extra decimal(10,2) DEFAULT 0.00,
  ativo int(11) DEFAULT 1,
  PRIMARY KEY (id_entrega),
  KEY bai_nu_sequencial (bai_nu_sequencial)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE entrega_ruas (
  id_entregaruas int(11) NOT NULL AUTO_INCREMENT,
  log_nu_sequencial int(11) DEFAULT 0,
  valor decimal(10,2) DEFAULT -1.00,
  percentual double DEFAULT 0,
  extra decimal(10,2) DEFAULT 0.00,
  ativo int(11) DEFAULT 1,
  PRIMARY KEY (id_entregaruas),
  KEY log_nu_sequencial (log_nu_sequencial)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE condominio (
  id_condominio int(11) NOT NULL AUTO_INCREMENT,
  log_nu_sequencial int(11) DEFAULT 0,
  nome_condo varchar(100) DEFAULT '',
  numero varchar(20) DEFAULT '',
  valor decimal(10,2) DEFAULT 0.00,
  percentual double DEFAULT 0,
  extra decimal(10,2) DEFAULT 0.00,
  PRIMARY KEY (id_condominio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE rua_condominio (
  id_ruacondo int(11) NOT NULL AUTO_INCREMENT,
  id_condominio int(11) DEFAULT 0,
  nomerua varchar(100) DEFAULT '',
  PRIMARY KEY (id_ruacondo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Cash register and expenses

CREATE TABLE caixa (
  id_caixa int(11) NOT NULL AUTO_INCREMENT,
  id_usuario int(11) DEFAULT 0,
  data bigint(20) DEFAULT 0,
  valor_abertura decimal(10,2) DEFAULT 0.00,
  PRIMARY KEY (id_caixa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE fechamentocaixa (
  id_fechacaixa int(11) NOT NULL AUTO_INCREMENT,
  id_usuario int(11) DEFAULT 0,
  horario bigint(20) DEFAULT 0,
  abertura decimal(10,2) DEFAULT 0.00,
  total_cartao decimal(10,2) DEFAULT 0.00,
  venda_cartao decimal(10,2) DEFAULT 0.00,
  total_dinheiro decimal(10,2) DEFAULT 0.00,
  venda_dinheiro decimal(10,2) DEFAULT 0.00,
  PRIMARY KEY (id_fechacaixa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE modo_pag (
  id_modopag int(11) NOT NULL AUTO_INCREMENT,
  modo_pagamento varchar(50) DEFAULT '',
  mask int(11) DEFAULT 0,
  ordem int(11) DEFAULT 0,
  ativo int(11) DEFAULT 1,
  PRIMARY KEY (id_modopag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE bandeira_cartaocredito (
  id_bandeira int(11) NOT NULL AUTO_INCREMENT,
  nomebandeira varchar(50) DEFAULT '',
  posicao int(11) DEFAULT 0,
  ativo int(11) DEFAULT 1,
  PRIMARY KEY (id_bandeira)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE contasapagar (
  id_conta int(11) NOT NULL AUTO_INCREMENT,
  data bigint(20) DEFAULT 0,
  observacao varchar(255) DEFAULT '',
  valor decimal(10,2) DEFAULT 0.00,
  pago int(11) DEFAULT 0,
  PRIMARY KEY (id_conta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE fornecedor (
  id_fornecedor int(11) NOT NULL AUTO_INCREMENT,
  id_cliente int(11) DEFAULT 0,
  cnpj varchar(20) DEFAULT '',
  insc_est varchar(30) DEFAULT '',
  PRIMARY KEY (id_fornecedor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

SET FOREIGN_KEY_CHECKS = 1;
